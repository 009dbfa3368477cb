#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

// The root of a screen-space UI tree, drawn over the world.
//
// Widgets are laid out in canvas units against `referenceResolution`, and the canvas is scaled
// to the screen by one factor k: with mw = log2(screen.x / ref.x) and mh = log2(screen.y / ref.y),
// k = 2^(mw + (mh - mw) * matchWidthOrHeight). So 0 keeps the reference width across the screen
// (a portrait HUD on a taller phone gains height), 1 keeps the reference height.
//
// The UI system drives the canvas object's transform: it sits at the screen's centre with scale
// k, so a widget's world position is its position in screen pixels (origin bottom left, y up,
// as Camera::worldToScreenPoint answers). A widget moved to a camera's screen point is
// therefore drawn over that world point.
class Canvas : public Component {
 public:
  Canvas() = default;
  Canvas(const Canvas& other);
  ~Canvas() override;

  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;
  // Canvases draw in ascending order, later ones on top (creation order breaks ties).
  int sortingOrder = 0;

  // The factor and the size in canvas units for a screen of `screen` pixels.
  float scaleFor(glm::vec2 screen) const;
  // As of the last layout.
  float scaleFactor() const { return scale_; }
  glm::vec2 size() const { return size_; }
  // A screen point (pixels, y up) in canvas units from the canvas's bottom left corner.
  glm::vec2 screenToCanvasPoint(glm::vec2 screenPoint) const { return screenPoint / scale_; }

  void awake() override;

  static void reflect(TypeBuilder<Canvas>& t);

 private:
  friend class UiSystem;
  float scale_ = 1.0f;
  glm::vec2 size_{1080.0f, 1920.0f};
  bool registered_ = false;
};

}  // namespace eng
