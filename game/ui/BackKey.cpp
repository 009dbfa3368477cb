#include "game/ui/BackKey.h"

#include <array>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace {

// The names the canvases give their close and "no" buttons, and "BackToMain", the way out of
// the game-over screen once no offer is left on it.
constexpr std::array<std::string_view, 14> kCloseNames = {
    "MissSetting", "NoThanks",  "NoKeep",      "Close",        "CloseButton",   "No",
    "Cancel",      "CloseGift", "CloseGunPop", "CloseBombPop", "CloseLaserPop", "CloseInfinitePop",
    "CloseRanks",  "BackToMain"};

void collect(eng::GameObject& node, eng::Button*& last) {
  if (!node.activeInHierarchy()) return;
  if (eng::Button* b = node.getComponent<eng::Button>();
      b && b->isActiveAndEnabled() && b->isInteractable() && BackKey::IsCloseName(node.name)) {
    last = b;
  }
  for (eng::Transform* child : node.transform().children()) collect(child->gameObject(), last);
}

}  // namespace

bool BackKey::IsCloseName(const std::string& name) {
  for (std::string_view n : kCloseNames) {
    if (name == n) return true;
  }
  return false;
}

eng::Button* BackKey::TopmostClose(eng::GameObject& canvas) {
  eng::Button* last = nullptr;
  collect(canvas, last);
  return last;
}

bool BackKey::CloseTopmost(eng::GameObject& canvas) {
  eng::Button* button = TopmostClose(canvas);
  if (!button) return false;
  eng::engine().callOperation(*button, "Click");
  return true;
}
