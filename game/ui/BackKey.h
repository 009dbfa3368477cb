#pragma once

#include <string>

namespace eng {
class Button;
class GameObject;
}  // namespace eng

// What the back key does to a canvas: it closes the pop-up on top as the player would, with
// that pop-up's own close or "no" button, so the key never does anything a finger could not.
class BackKey {
 public:
  // The button that closes the topmost pop-up under `canvas`: the last active, interactable
  // close or "no" button in drawing order (later siblings draw over earlier ones). The
  // game-over screen's way home counts as one. Null when nothing is open.
  static eng::Button* TopmostClose(eng::GameObject& canvas);
  // Clicks that button; false when there was none.
  static bool CloseTopmost(eng::GameObject& canvas);
  static bool IsCloseName(const std::string& name);
};
