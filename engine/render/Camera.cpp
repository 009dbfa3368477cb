#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

Camera::Camera() : system_(RenderSystem::current()) {
  if (system_) system_->addCamera(this);
}

Camera::Camera(const Camera& other)
    : Component(other),
      orthographicSize(other.orthographicSize),
      backgroundColor(other.backgroundColor),
      system_(RenderSystem::current()) {
  if (system_) system_->addCamera(this);
}

Camera::~Camera() {
  if (system_) system_->removeCamera(this);
}

glm::vec2 Camera::pixelSize() const {
  if (!system_) return {540.0f, 960.0f};
  const glm::ivec2 s = system_->screenSize();
  return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

float Camera::aspect() const {
  const glm::vec2 s = pixelSize();
  return s.y > 0.0f ? s.x / s.y : 1.0f;
}

float Camera::pixelsPerUnit() const {
  return orthographicSize > 0.0f ? pixelSize().y / (2.0f * orthographicSize) : 1.0f;
}

Bounds Camera::viewBounds() const {
  const float h = 2.0f * orthographicSize;
  const glm::vec3 p = transform().position();
  return {{p.x, p.y, p.z}, {h * aspect(), h, 0.0f}};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 p = transform().position();
  const glm::vec2 s = pixelSize();
  const float ppu = pixelsPerUnit();
  return {(world.x - p.x) * ppu + s.x * 0.5f, (world.y - p.y) * ppu + s.y * 0.5f, world.z - p.z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
  const glm::vec3 p = transform().position();
  const glm::vec2 s = pixelSize();
  const float ppu = pixelsPerUnit();
  return {(screen.x - s.x * 0.5f) / ppu + p.x, (screen.y - s.y * 0.5f) / ppu + p.y, p.z + screen.z};
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
  const glm::vec3 sp = worldToScreenPoint(world);
  const glm::vec2 s = pixelSize();
  return {sp.x / s.x, sp.y / s.y, sp.z};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
  const glm::vec2 s = pixelSize();
  return screenToWorldPoint({viewport.x * s.x, viewport.y * s.y, viewport.z});
}

glm::vec2 Camera::worldToPixel(const glm::vec3& world) const {
  const glm::vec3 sp = worldToScreenPoint(world);
  return {sp.x, pixelSize().y - sp.y};
}

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("orthographicSize", &Camera::orthographicSize)
      .field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace eng
