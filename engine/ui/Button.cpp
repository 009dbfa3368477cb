#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

void FieldTraits<ButtonCall>::read(ButtonCall& v, const Json& j, const ReadContext& ctx) {
  if (!j.is_object()) throw ContentError("expected an object, got " + j.dump());
  v = ButtonCall{};
  for (const auto& [key, value] : j.items()) {
    if (key == "target") {
      FieldTraits<Ref<GameObject>>::read(v.target, value, ctx);
    } else if (key == "component") {
      FieldTraits<std::string>::read(v.component, value, ctx);
    } else if (key == "operation") {
      FieldTraits<std::string>::read(v.operation, value, ctx);
    } else {
      throw ContentError("unknown key \"" + key + "\" in a button call");
    }
  }
  if (v.operation.empty()) throw ContentError("a button call needs an \"operation\"");
  if (!v.component.empty()) {
    const TypeInfo* type = TypeRegistry::find(v.component);
    if (!type) throw ContentError("no component type \"" + v.component + "\"");
    if (!type->operation(v.operation)) {
      throw ContentError(v.component + " has no operation \"" + v.operation + "\"");
    }
  }
}

Json FieldTraits<ButtonCall>::write(const ButtonCall& v) {
  Json out = Json::object();
  out["target"] = FieldTraits<Ref<GameObject>>::write(v.target);
  if (!v.component.empty()) out["component"] = v.component;
  out["operation"] = v.operation;
  return out;
}

Button::Button(const Button& other)
    : Component(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      pressedScale(other.pressedScale),
      armSeconds(other.armSeconds),
      onClick(other.onClick) {}

void Button::awake() {
  if (!targetGraphic) targetGraphic = gameObject().getComponent<Graphic>();
}

void Button::onEnable() {
  shownAt_ = engine().time().time;
}

void Button::onDisable() {
  pressed_ = false;
}

bool Button::isArmed() const {
  return engine().time().time - shownAt_ >= static_cast<double>(armSeconds);
}

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject().getComponent<Graphic>();
}

bool Button::isInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>()) {
      if (g->enabled() && !g->interactable) return false;
    }
  }
  return true;
}

void Button::click() {
  if (!isInteractable()) return;
  invoke();
}

bool Button::invoke() {
  bool ok = true;
  // Handlers may destroy this button or change the list: work from a copy and by id.
  const std::vector<ButtonCall> calls = onClick;
  const std::vector<Listener> listeners = listeners_;
  for (const ButtonCall& call : calls) {
    GameObject* target = call.target.get();
    if (!target) {
      Log::error("Button \"" + gameObject().name + "\": the target of \"" + call.operation +
                 "\" is gone");
      ok = false;
      continue;
    }
    Component* receiver = nullptr;
    if (!call.component.empty()) {
      if (const TypeInfo* type = TypeRegistry::find(call.component)) {
        receiver = target->getComponent(*type);
      }
    } else {
      for (const auto& c : target->components()) {
        const TypeInfo* type = TypeRegistry::typeOf(*c);
        if (type && type->operation(call.operation) && !target->isDestroyQueued()) {
          receiver = c.get();
          break;
        }
      }
    }
    if (!receiver) {
      Log::error("Button \"" + gameObject().name + "\": no component of \"" + target->name +
                 "\" has the operation \"" + call.operation + "\"");
      ok = false;
      continue;
    }
    ok = engine().callOperation(*receiver, call.operation) && ok;
  }
  for (const Listener& fn : listeners) {
    ok = Engine::guard("Button.onClick", fn) && ok;
  }
  return ok;
}

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("targetGraphic", &Button::targetGraphic)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("pressedScale", &Button::pressedScale)
      .field("armSeconds", &Button::armSeconds)
      .field("onClick", &Button::onClick)
      .op("Click", &Button::click);
}

}  // namespace eng
