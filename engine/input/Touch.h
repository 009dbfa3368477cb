#pragma once

#include <glm/vec2.hpp>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during one tick. Positions are in screen pixels with the origin at
// the top-left corner (Input::normalized gives 0..1).
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // moved since the previous tick
  glm::vec2 startPosition{0.0f};  // where it went down
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace eng
