#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace eng {

// One raw pointer event, as the window loop or a script hands it to Input.
struct InputEvent {
  enum class Type { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove };
  Type type = Type::TouchDown;
  // The finger as the platform (or the script) names it, or the mouse button (0 left,
  // 1 right, 2 middle).
  std::int64_t source = 0;
  glm::vec2 position{0.0f};  // screen pixels, origin top-left
};

}  // namespace eng
