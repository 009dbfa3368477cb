#include "engine/render/SpriteRenderer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {
TextureCache* cache() {
  Engine* e = Engine::currentOrNull();
  RenderSystem* s = e ? e->system<RenderSystem>() : nullptr;
  return s ? &s->textures() : nullptr;
}
}  // namespace

glm::vec2 SpriteRenderer::spriteSize() const {
  TextureCache* c = cache();
  const TextureCache::Entry* e = c ? c->find(sprite) : nullptr;
  if (!e || pixelsPerUnit <= 0.0f) return {0.0f, 0.0f};
  return {static_cast<float>(e->width) / pixelsPerUnit,
          static_cast<float>(e->height) / pixelsPerUnit};
}

bool SpriteRenderer::corners(glm::vec3 out[4]) const {
  const glm::vec2 size = spriteSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return false;
  const float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
  const float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
  const glm::mat4 m = transform().worldMatrix();
  const glm::vec2 local[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(local[i].x, local[i].y, 0.0f, 1.0f));
  return true;
}

bool SpriteRenderer::hasContent() const {
  return !sprite.empty() && spriteSize().x > 0.0f;
}

Bounds SpriteRenderer::bounds() const {
  glm::vec3 c[4];
  if (!corners(c)) return {transform().position(), glm::vec3(0.0f)};
  Bounds b{c[0], glm::vec3(0.0f)};
  for (int i = 1; i < 4; ++i) b.encapsulate(c[i]);
  return b;
}

void SpriteRenderer::draw(RenderSystem& system, const Camera& camera) {
  glm::vec3 c[4];
  if (!corners(c)) return;
  const TextureCache::Entry* picture = system.textures().find(sprite);
  SDL_Texture* tex = picture ? picture->texture : nullptr;
  if (!tex) return;
  Color tint = color * material.color;
  Color added = Color::black();
  if (lit) {
    tint = tint * system.multipliedLight();
    added = system.addedLight();
  }
  const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
  const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
  const float uv[4][2] = {{picture->u(u0), picture->v(v0)},
                          {picture->u(u1), picture->v(v0)},
                          {picture->u(u1), picture->v(v1)},
                          {picture->u(u0), picture->v(v1)}};
  Geometry& g = system.scratchGeometry();
  g.texture = tex;
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 p = camera.worldToPixel(c[i]);
    v[i] = makeVertex(p.x, p.y, tint, uv[i][0], uv[i][1]);
  }
  g.addQuad(v[0], v[1], v[2], v[3]);
  system.submit(this, material, g, added);
}

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& t) {
  t.base<Renderer>()
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
      .field("pivot", &SpriteRenderer::pivot);
}

}  // namespace eng
