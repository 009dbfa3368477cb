#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace eng {

Text::Text(const Text& other) = default;

Text::~Text() {
  if (Engine* e = Engine::currentOrNull()) {
    if (auto* ui = e->system<UiSystem>()) ui->releaseText(id());
  }
}

void Text::drawUi(const UiDrawContext& ctx) {
  if (text.empty() || fontSize <= 0) return;
  Color fill = color * ctx.tint * material.color;
  fill.a *= ctx.groupAlpha;
  if (fill.a <= 0.0f) return;
  const UiRectArea& area = rect();
  const float k = ctx.canvasScale > 0.0f ? ctx.canvasScale : 1.0f;
  const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * k)));
  const int wrapPx = wrap ? std::max(1, static_cast<int>(std::lround(area.size.x * k))) : 0;
  const int outlinePx =
      outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth * k))) : 0;
  const UiSystem::TextTexture* tex = nullptr;
  if (bestFit) {
    const int minPx =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(minFontSize) * k)), 1, px);
    const glm::ivec2 box{static_cast<int>(std::floor(area.size.x * k)),
                         static_cast<int>(std::floor(area.size.y * k))};
    tex = ctx.ui.fittedTextTexture(*this, px, minPx, box, outlinePx);
  } else {
    tex = ctx.ui.textTexture(*this, px, wrapPx, outlinePx);
  }
  if (!tex || !tex->fill) return;

  const glm::vec2 size = glm::vec2(tex->fillSize) / k;
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  // The outline is part of what is drawn: it, not the glyphs, meets an aligned edge.
  const float inset = tex->outline ? static_cast<float>(tex->outlinePx) / k : 0.0f;
  glm::vec2 origin;  // bottom left of the glyphs' box
  origin.x = column == 0   ? area.min.x + inset
             : column == 1 ? area.center().x - size.x * 0.5f
                           : area.max().x - size.x - inset;
  origin.y = row == 0   ? area.max().y - size.y - inset
             : row == 1 ? area.center().y - size.y * 0.5f
                        : area.min.y + inset;
  // Glyphs drawn between pixels come out blurred: snap the box to whole pixels.
  const glm::vec2 topLeft = ctx.toPixels({origin.x, origin.y + size.y});
  const glm::vec2 snap = glm::vec2(std::round(topLeft.x), std::round(topLeft.y)) - topLeft;

  std::vector<SDL_Vertex> vertices;
  const std::vector<int> indices{0, 1, 2, 0, 2, 3};
  auto quad = [&](SDL_Texture* t, const glm::vec4& uv, glm::vec2 o, glm::vec2 s, const Color& c) {
    vertices.clear();
    vertices.push_back(ctx.vertex({o.x, o.y + s.y}, c, {uv.x, uv.y}));
    vertices.push_back(ctx.vertex({o.x + s.x, o.y + s.y}, c, {uv.z, uv.y}));
    vertices.push_back(ctx.vertex({o.x + s.x, o.y}, c, {uv.z, uv.w}));
    vertices.push_back(ctx.vertex({o.x, o.y}, c, {uv.x, uv.w}));
    for (SDL_Vertex& v : vertices) {
      v.position.x += snap.x;
      v.position.y += snap.y;
    }
    submit(ctx, t, vertices, indices);
  };
  if (shadowOffset.x != 0.0f || shadowOffset.y != 0.0f) {
    Color c = shadowColor;
    c.a *= fill.a;
    SDL_Texture* t = tex->outline ? tex->outline : tex->fill;
    const glm::vec2 s = tex->outline ? glm::vec2(tex->outlineSize) / k : size;
    const glm::vec2 o =
        tex->outline ? origin - glm::vec2(static_cast<float>(tex->outlinePx) / k) : origin;
    quad(t, tex->outline ? tex->outlineUv : tex->fillUv, o + shadowOffset, s, c);
  }
  if (tex->outline) {
    Color c = outlineColor;
    c.a *= fill.a;
    quad(tex->outline, tex->outlineUv, origin - glm::vec2(static_cast<float>(tex->outlinePx) / k),
         glm::vec2(tex->outlineSize) / k, c);
  }
  quad(tex->fill, tex->fillUv, origin, size, fill);
}

void Text::reflect(TypeBuilder<Text>& t) {
  t.base<Graphic>()
      .field("text", &Text::text)
      .field("font", &Text::font)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("bestFit", &Text::bestFit)
      .field("minFontSize", &Text::minFontSize)
      .field("outlineWidth", &Text::outlineWidth)
      .field("outlineColor", &Text::outlineColor)
      .field("shadowOffset", &Text::shadowOffset)
      .field("shadowColor", &Text::shadowColor);
}

}  // namespace eng
