#pragma once

#include <SDL2/SDL.h>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class RenderSystem;
class UiSystem;

// What a widget needs to draw itself in one frame.
struct UiDrawContext {
  RenderSystem& render;
  UiSystem& ui;
  glm::mat4 matrix;             // the widget's own space to screen pixels (y up)
  float screenHeight = 0.0f;    // to turn y up into SDL's y down
  float canvasScale = 1.0f;     // screen pixels per canvas unit
  float groupAlpha = 1.0f;      // the product of the canvas groups above
  Color tint = Color::white();  // a button's state colour, on its target graphic

  // A point of the widget's own space in SDL pixels.
  glm::vec2 toPixels(glm::vec2 local) const;
  // The colour a vertex is drawn with: the graphic's colour, tint, group alpha and material.
  SDL_Vertex vertex(glm::vec2 local, const Color& c, glm::vec2 uv) const;
};

// Base of the widgets that draw (images and texts): a colour, a material (its shader draws the
// widget's triangles, as for sprites) and whether it catches touches.
class Graphic : public Component {
 public:
  Color color = Color::white();
  // Takes part in "is this touch over the UI" and in button presses.
  bool raycastTarget = true;
  Material material;

  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
  // The widget's rectangle in its own space, as of the last layout.
  const UiRectArea& rect() const { return rect_; }

  virtual void drawUi(const UiDrawContext& ctx) = 0;

  static void reflect(TypeBuilder<Graphic>& t);

 protected:
  // Hands the triangles to the material's shader.
  void submit(const UiDrawContext& ctx, SDL_Texture* texture, const std::vector<SDL_Vertex>& v,
              const std::vector<int>& indices) const;

 private:
  friend class UiSystem;
  UiRectArea rect_;
};

}  // namespace eng
