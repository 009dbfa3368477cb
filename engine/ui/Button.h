#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"

namespace eng {

class GameObject;

// One operation a button calls, written in a template as
//   {"target": "Canvas", "component": "LevelUI", "operation": "ShowSetting"}
// `target` is a path from the template's root; without `component` the first component of the
// target that has the operation is called.
struct ButtonCall {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
};

template <>
struct FieldTraits<ButtonCall> {
  static constexpr FieldKind kind = FieldKind::Struct;
  static void read(ButtonCall& v, const Json& j, const ReadContext& ctx);
  static Json write(const ButtonCall& v);
  static void remap(ButtonCall& v, const std::function<ObjectId(ObjectId)>& map) {
    FieldTraits<Ref<GameObject>>::remap(v.target, map);
  }
};

// A control pressed by a touch. A touch that goes down on it (on its own graphic or on any
// widget below it) presses it; the pressed look (colour tint on `targetGraphic`, and the whole
// button drawn at `pressedScale`) shows while the finger stays over it; lifting the finger there
// clicks it. Sliding off and lifting elsewhere, or a cancelled touch, does not click.
//
// A click calls every operation in `onClick` and then every listener added from code, each
// guarded: one that throws is logged and the others still run. A button that is not
// interactable (itself or through a CanvasGroup above) shows `disabledColor` and never clicks,
// but still stops touches from reaching the playfield.
class Button : public Component {
 public:
  Button() = default;
  // A copy keeps the data; listeners added from code belong to the original.
  Button(const Button& other);

  bool interactable = true;
  Ref<Graphic> targetGraphic;  // the graphic on the button's object when not set
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.94f;
  // Seconds after the button is shown during which a touch that begins on it does not press
  // it (it still keeps the touch from the playfield). A pop-up that opens under a finger busy
  // elsewhere is not answered by that finger's next tap.
  float armSeconds = 0.0f;
  std::vector<ButtonCall> onClick;

  using Listener = std::function<void()>;
  void addListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void removeAllListeners() { listeners_.clear(); }

  // Runs the click as a finger lifted over the button would (scene tests press buttons so).
  // Does nothing when the button cannot be clicked now.
  void click();
  // Interactable and enabled, with no CanvasGroup above saying otherwise.
  bool isInteractable() const;
  bool isPressed() const { return pressed_; }
  // Whether a touch beginning now may press it: `armSeconds` have passed since it was shown.
  bool isArmed() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<Button>& t);

 private:
  friend class UiSystem;
  bool invoke();
  Graphic* graphic() const;

  std::vector<Listener> listeners_;
  bool pressed_ = false;  // held and over the button: the pressed look
  double shownAt_ = 0.0;  // game time it was last shown (enabled and active)
};

}  // namespace eng
