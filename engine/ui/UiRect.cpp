#include "engine/ui/UiRect.h"

#include <algorithm>
#include <glm/vec4.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void UiRect::layout(const UiRectArea& parent) {
  Transform& t = transform();
  const glm::vec2 current{t.localPosition().x, t.localPosition().y};
  // Whoever moved the transform since the last layout moved the widget.
  anchoredPosition += current - written_;

  const glm::vec2 a0 = parent.min + anchorMin * parent.size;
  const glm::vec2 a1 = parent.min + anchorMax * parent.size;
  const glm::vec2 size = glm::max(a1 - a0 + sizeDelta, glm::vec2(0.0f));
  const glm::vec2 reference = a0 + (a1 - a0) * pivot;
  const glm::vec2 place = reference + anchoredPosition;

  t.setLocalPosition({place.x, place.y, t.localPosition().z});
  written_ = place;
  rect_ = {-pivot * size, size};
}

UiRectArea UiRect::screenRect() const {
  const glm::mat4 m = transform().worldMatrix();
  const glm::vec2 corners[4] = {
      rect_.min, {rect_.max().x, rect_.min.y}, rect_.max(), {rect_.min.x, rect_.max().y}};
  float screenHeight = 0.0f;
  if (Engine* e = Engine::currentOrNull()) {
    if (auto* ui = e->system<UiSystem>()) screenHeight = ui->screenSize().y;
  }
  glm::vec2 lo{1e30f}, hi{-1e30f};
  for (const glm::vec2& c : corners) {
    const glm::vec4 w = m * glm::vec4(c.x, c.y, 0.0f, 1.0f);
    const glm::vec2 p{w.x, screenHeight - w.y};
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

void UiRect::reflect(TypeBuilder<UiRect>& t) {
  t.field("anchorMin", &UiRect::anchorMin)
      .field("anchorMax", &UiRect::anchorMax)
      .field("pivot", &UiRect::pivot)
      .field("anchoredPosition", &UiRect::anchoredPosition)
      .field("sizeDelta", &UiRect::sizeDelta);
}

}  // namespace eng
