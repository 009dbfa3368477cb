#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/UiTypes.h"

namespace eng {

// The rectangle of a widget, placed relative to its parent's rectangle (canvas units, y up).
//
// `anchorMin` and `anchorMax` are fractions of the parent's rectangle; where they differ the
// widget stretches with the parent. `sizeDelta` is the size beyond the anchors' span (the whole
// size when both anchors are one point). `pivot` is the point of the widget (0..1 of its own
// size) that sits `anchoredPosition` away from the anchors' reference point, and the point it
// scales and turns about.
//
// The object's transform stays the widget's position: each layout writes the pivot's place into
// localPosition, and any move of the transform since the last layout (a tween, game code
// placing it over the wheel) is taken into anchoredPosition first, so both ways of moving a
// widget agree and a resized screen keeps anchored offsets.
class UiRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // As of the last layout: the rectangle in the widget's own space (its pivot at 0, 0).
  const UiRectArea& rect() const { return rect_; }
  glm::vec2 size() const { return rect_.size; }
  // The rectangle's screen bounds in pixels (origin top left, y down, as touches), as of the
  // last layout; computed by the UI system from the transforms.
  UiRectArea screenRect() const;

  // Places this rectangle in `parent` (the parent's rectangle in the parent's own space).
  void layout(const UiRectArea& parent);

  static void reflect(TypeBuilder<UiRect>& t);

 private:
  UiRectArea rect_;
  glm::vec2 written_{0.0f};  // the localPosition this rect last wrote
};

}  // namespace eng
