/*
 * Each light joins the current render system's list when it is built or copied and leaves that
 * same system when destroyed, so the list holds no dead lights; without a render system it joins
 * nothing.
 */
#include "engine/render/Light2D.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

Light2D::Light2D() : system_(RenderSystem::current()) {
  if (system_) system_->addLight(this);
}

Light2D::Light2D(const Light2D& other)
    : Component(other),
      color(other.color),
      intensity(other.intensity),
      mode(other.mode),
      system_(RenderSystem::current()) {
  if (system_) system_->addLight(this);
}

Light2D::~Light2D() {
  if (system_) system_->removeLight(this);
}

void Light2D::reflect(TypeBuilder<Light2D>& t) {
  t.field("color", &Light2D::color)
      .field("intensity", &Light2D::intensity)
      .field("mode", &Light2D::mode);
}

}  // namespace eng
