#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Bounds.h"

namespace eng {

class RenderSystem;

// An orthographic camera looking down -z at the x/y plane. Its transform's position is the
// centre of the view; `orthographicSize` is half the view's height in world units, and the
// width follows the screen's aspect.
//
// Screen points are in pixels with the origin at the bottom left and y up (as touches are
// reported to game code); z carries the distance in front of the camera. Viewport points run
// from (0, 0) at the bottom left to (1, 1) at the top right.
//
// The main camera is the first active camera on an object tagged "MainCamera", or failing that
// the first active camera (RenderSystem::mainCamera()).
class Camera : public Component {
 public:
  Camera();
  Camera(const Camera& other);
  ~Camera() override;

  float orthographicSize = 10.0f;
  Color backgroundColor{0.08f, 0.09f, 0.12f, 1.0f};

  // The screen this camera draws to, in pixels.
  glm::vec2 pixelSize() const;
  float aspect() const;
  // Pixels per world unit.
  float pixelsPerUnit() const;
  // What the camera sees, in world units.
  Bounds viewBounds() const;

  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
  // Pixels with the origin at the top left and y down, as SDL draws.
  glm::vec2 worldToPixel(const glm::vec3& world) const;

  static void reflect(TypeBuilder<Camera>& t);

 private:
  RenderSystem* system_ = nullptr;
};

}  // namespace eng
