#include "engine/render/Shader.h"

namespace eng {

namespace {
Uint8 channel(float v) {
  const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  return static_cast<Uint8>(c * 255.0f + 0.5f);
}
}  // namespace

SDL_Vertex makeVertex(float x, float y, const Color& color, float u, float v) {
  SDL_Vertex out;
  out.position = {x, y};
  out.color = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
  out.tex_coord = {u, v};
  return out;
}

void Geometry::addQuad(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                       const SDL_Vertex& d) {
  const int base = static_cast<int>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  vertices.push_back(d);
  for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

}  // namespace eng
