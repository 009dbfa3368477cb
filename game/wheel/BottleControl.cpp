#include "game/wheel/BottleControl.h"

#include <array>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"

void BottleControl::start() {
  gameObject().setActive(false);
}

void BottleControl::AddTarget(std::int32_t type) {
  static const std::array<const char*, 5> kTemplates = {
      "Prefab/Bottle/Bottle", "Prefab/Bottle 1/Bottle1", "Prefab/Bottle 2 /Bottle12",
      "Prefab/Bottle 3/Bottle3", "Prefab/Bottle 4/Bottle4"};
  if (type < 0 || type > 5) return;
  eng::Engine& engine = eng::engine();
  eng::GameObject* wheel = engine.find("Roulette");
  // The old target goes at the end of the frame rather than at once: this may run inside a
  // hook, where nothing may vanish under the engine's feet.
  if (o) engine.destroy(o.get());
  o.reset();
  if (type == 5) return;
  if (!wheel) throw eng::ContentError("BottleControl.AddTarget: no scene object \"Roulette\"");
  eng::GameObject* target = engine.instantiate(kTemplates[static_cast<std::size_t>(type)]);
  o = target;
  target->transform().setParent(&wheel->transform(), false);
  target->transform().setLocalPosition(transform().localPosition());
  target->transform().setRotation(transform().rotation());
}

void BottleControl::reflect(eng::TypeBuilder<BottleControl>& t) {
  t.field("m_type", &BottleControl::m_type);
}
