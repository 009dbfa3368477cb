#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "engine/core/Color.h"

namespace eng {

class Material;
class Renderer;
class RenderSystem;

// Triangles in screen pixels (origin top left, y down), ready for SDL_RenderGeometry.
struct Geometry {
  SDL_Texture* texture = nullptr;  // null draws the vertex colours alone
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;

  void clear() {
    texture = nullptr;
    vertices.clear();
    indices.clear();
  }
  // Two triangles over four vertices given in order around the quad.
  void addQuad(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_Vertex& d);
};

// Everything a shader gets for one draw. `renderer` is null for draws that do not come from a
// world renderer (UI widgets, for one).
struct DrawContext {
  RenderSystem& system;
  SDL_Renderer* sdl;
  const Renderer* renderer;
  const Material& material;
  const Geometry& geometry;
  // Light added on top of the lit colour (an additive scene light); black when there is none.
  Color addedLight = Color::black();
  // Seconds of game time, for shaders that animate on their own.
  double time = 0.0;
};

// A shader is one of our own draw routines, looked up by the material's shader name.
using Shader = std::function<void(const DrawContext&)>;

SDL_Vertex makeVertex(float x, float y, const Color& color, float u, float v);

}  // namespace eng
