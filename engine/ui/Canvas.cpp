#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace eng {

Canvas::Canvas(const Canvas& other)
    : Component(other),
      referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight),
      sortingOrder(other.sortingOrder) {}

Canvas::~Canvas() {
  if (!registered_) return;
  if (Engine* e = Engine::currentOrNull()) {
    if (auto* ui = e->system<UiSystem>()) ui->removeCanvas(this);
  }
}

float Canvas::scaleFor(glm::vec2 screen) const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
      screen.y <= 0.0f) {
    return 1.0f;
  }
  // Blending in log space makes 0.5 the geometric mean: a screen twice as wide and half as tall
  // keeps its scale of 1.
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * match);
}

void Canvas::awake() {
  if (registered_) return;
  if (auto* ui = gameObject().engine() ? gameObject().engine()->system<UiSystem>() : nullptr) {
    ui->addCanvas(this);
    registered_ = true;
  }
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace eng
