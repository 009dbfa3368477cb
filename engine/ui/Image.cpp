#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiRect.h"

namespace eng {

namespace {

TextureCache* cache() {
  Engine* e = Engine::currentOrNull();
  RenderSystem* r = e ? e->system<RenderSystem>() : nullptr;
  return r ? &r->textures() : nullptr;
}

// The point where a ray from the centre of a half-extent box at `degrees` leaves it.
glm::vec2 onBox(glm::vec2 half, float degrees) {
  const float a = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  const float tx = std::abs(c) > 1e-6f ? half.x / std::abs(c) : 1e30f;
  const float ty = std::abs(s) > 1e-6f ? half.y / std::abs(s) : 1e30f;
  const float t = std::min(tx, ty);
  return {c * t, s * t};
}

}  // namespace

bool Image::textureRect(SpriteRect& rect, glm::vec2& textureSize) const {
  TextureCache* c = sprite.empty() ? nullptr : cache();
  const TextureCache::Entry* e = c ? c->find(sprite) : nullptr;
  if (!e || e->width <= 0 || e->height <= 0) return false;
  // The picture's place in its texture, which an atlas shares with others, in the picture's
  // own pixels from the texture's bottom left corner.
  textureSize = {e->textureWidth, e->textureHeight};
  const glm::vec2 corner{e->u0 * e->textureWidth, (1.0f - e->v1) * e->textureHeight};
  rect = spriteRect.whole() ? SpriteRect{corner.x, corner.y, static_cast<float>(e->width),
                                         static_cast<float>(e->height)}
                            : SpriteRect{corner.x + spriteRect.x, corner.y + spriteRect.y,
                                         spriteRect.width, spriteRect.height};
  return true;
}

void Image::setNativeSize() {
  SpriteRect r;
  glm::vec2 size;
  if (!textureRect(r, size)) return;
  if (auto* ui = gameObject().getComponent<UiRect>()) {
    ui->sizeDelta = {r.width, r.height};
    ui->anchorMax = ui->anchorMin;
  }
}

void Image::addQuad(const UiDrawContext& ctx, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0,
                    glm::vec2 uv1) {
  if (p1.x <= p0.x || p1.y <= p0.y) return;
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back(ctx.vertex({p0.x, p1.y}, drawColor_, {uv0.x, uv1.y}));
  vertices_.push_back(ctx.vertex({p1.x, p1.y}, drawColor_, {uv1.x, uv1.y}));
  vertices_.push_back(ctx.vertex({p1.x, p0.y}, drawColor_, {uv1.x, uv0.y}));
  vertices_.push_back(ctx.vertex({p0.x, p0.y}, drawColor_, {uv0.x, uv0.y}));
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void Image::buildRadial(const UiDrawContext& ctx, const UiRectArea& area, glm::vec2 uv0,
                        glm::vec2 uv1) {
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  const glm::vec2 half = area.size * 0.5f;
  const glm::vec2 centre = area.center();
  const float origins[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  const float start = origins[std::clamp(fillOrigin, 0, 3)];
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = fill * 360.0f;
  // The fan's rim follows the box exactly when every corner the sweep passes is a rim point.
  float steps[6];
  int n = 0;
  steps[n++] = 0.0f;
  const float cornerAngle = std::atan2(half.y, half.x) * 180.0f / std::numbers::pi_v<float>;
  for (float corner : {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle, -cornerAngle}) {
    float s = std::fmod((corner - start) * dir, 360.0f);
    if (s < 0.0f) s += 360.0f;
    if (s > 0.0f && s < sweep) steps[n++] = s;
  }
  steps[n++] = sweep;
  std::sort(steps, steps + n);
  auto uvAt = [&](glm::vec2 p) { return uv0 + (p - area.min) / area.size * (uv1 - uv0); };
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back(ctx.vertex(centre, drawColor_, uvAt(centre)));
  for (int i = 0; i < n; ++i) {
    const glm::vec2 p = centre + onBox(half, start + dir * steps[i]);
    vertices_.push_back(ctx.vertex(p, drawColor_, uvAt(p)));
  }
  for (int i = 1; i < n; ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
}

void Image::drawUi(const UiDrawContext& ctx) {
  drawColor_ = color * ctx.tint * material.color;
  drawColor_.a *= ctx.groupAlpha;
  if (drawColor_.a <= 0.0f) return;
  UiRectArea area = rect();
  if (area.size.x <= 0.0f || area.size.y <= 0.0f) return;

  SDL_Texture* texture = nullptr;
  SpriteRect r{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec2 texSize{1.0f, 1.0f};
  if (!sprite.empty()) {
    if (!textureRect(r, texSize)) return;
    texture = ctx.render.textures().texture(sprite);
    if (!texture) return;
  }
  // Texture coordinates of the picture's corners: SDL's v runs down from the top.
  const glm::vec2 uv0{r.x / texSize.x, 1.0f - r.y / texSize.y};
  const glm::vec2 uv1{(r.x + r.width) / texSize.x, 1.0f - (r.y + r.height) / texSize.y};

  if (preserveAspect && texture && imageType != ImageType::Sliced) {
    const float aspect = r.width / r.height;
    const glm::vec2 c = area.center();
    if (area.size.x / area.size.y > aspect) {
      area.size.x = area.size.y * aspect;
    } else {
      area.size.y = area.size.x / aspect;
    }
    area.min = c - area.size * 0.5f;
  }

  vertices_.clear();
  indices_.clear();
  const glm::vec2 p0 = area.min, p1 = area.max();
  if (imageType == ImageType::Sliced && texture) {
    const glm::vec2 b = glm::min(sliceBorder, area.size * 0.5f);
    const glm::vec2 bu{sliceBorder.x / texSize.x, sliceBorder.y / texSize.y};
    const float xs[4] = {p0.x, p0.x + b.x, p1.x - b.x, p1.x};
    const float ys[4] = {p0.y, p0.y + b.y, p1.y - b.y, p1.y};
    const float us[4] = {uv0.x, uv0.x + bu.x, uv1.x - bu.x, uv1.x};
    const float vs[4] = {uv0.y, uv0.y - bu.y, uv1.y + bu.y, uv1.y};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        addQuad(ctx, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                {us[i + 1], vs[j + 1]});
      }
    }
  } else if (imageType == ImageType::Filled && fillMethod == FillMethod::Radial360) {
    buildRadial(ctx, area, uv0, uv1);
  } else if (imageType == ImageType::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    glm::vec2 q0 = p0, q1 = p1, w0 = uv0, w1 = uv1;
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    if (fillOrigin == 0) {
      q1[axis] = p0[axis] + (p1[axis] - p0[axis]) * f;
      w1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * f;
    } else {
      q0[axis] = p1[axis] - (p1[axis] - p0[axis]) * f;
      w0[axis] = uv1[axis] - (uv1[axis] - uv0[axis]) * f;
    }
    addQuad(ctx, q0, q1, w0, w1);
  } else {
    addQuad(ctx, p0, p1, uv0, uv1);
  }
  // Shaders that need the picture itself (the flow light's mask) find it here.
  if (material.mainTexture != sprite) material.mainTexture = sprite;
  submit(ctx, texture, vertices_, indices_);
}

void Image::reflect(TypeBuilder<Image>& t) {
  t.base<Graphic>()
      .field("sprite", &Image::sprite)
      .field("spriteRect", &Image::spriteRect)
      .field("imageType", &Image::imageType)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect)
      .field("sliceBorder", &Image::sliceBorder);
}

}  // namespace eng
