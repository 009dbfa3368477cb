#include "engine/ui/Graphic.h"

#include <algorithm>
#include <glm/vec4.hpp>

#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace eng {

glm::vec2 UiDrawContext::toPixels(glm::vec2 local) const {
  const glm::vec4 p = matrix * glm::vec4(local.x, local.y, 0.0f, 1.0f);
  return {p.x, screenHeight - p.y};
}

SDL_Vertex UiDrawContext::vertex(glm::vec2 local, const Color& c, glm::vec2 uv) const {
  const glm::vec2 p = toPixels(local);
  return makeVertex(p.x, p.y, c, uv.x, uv.y);
}

void Graphic::submit(const UiDrawContext& ctx, SDL_Texture* texture,
                     const std::vector<SDL_Vertex>& vertices,
                     const std::vector<int>& indices) const {
  if (vertices.empty()) return;
  Geometry& g = ctx.render.scratchGeometry();
  g.texture = texture;
  g.vertices.assign(vertices.begin(), vertices.end());
  g.indices.assign(indices.begin(), indices.end());
  ctx.render.submit(nullptr, material, g);
}

void Graphic::reflect(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget)
      .field("material", &Graphic::material);
}

}  // namespace eng
