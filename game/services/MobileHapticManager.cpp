#include "game/services/MobileHapticManager.h"

#include "engine/core/Engine.h"
#include "game/services/AndroidVibration.h"
#include "game/services/EventLog.h"

MobileHapticManager::MobileHapticManager()
    : androidForces{
          {E_FeedBackType::SelectionChange, 75}, {E_FeedBackType::ImpactLight, 50},
          {E_FeedBackType::ImpactMedium, 150},   {E_FeedBackType::ImpactHeavy, 300},
          {E_FeedBackType::Success, 200},        {E_FeedBackType::Warning, 200},
          {E_FeedBackType::Failure, 400},        {E_FeedBackType::None, 0},
      } {}

MobileHapticManager& MobileHapticManager::Instance() {
  if (MobileHapticManager* registered = _instance.get()) return *registered;
  eng::Engine& engine = eng::engine();
  if (MobileHapticManager* found = engine.findObjectOfType<MobileHapticManager>()) {
    _instance = found;
    return *found;
  }
  // The original also asked the asset loader for "./_MobileHapticManager" here and threw the
  // answer away; that changes nothing, so it is left out.
  eng::GameObject* object = engine.createObject(kObjectName);
  auto* made = object->addComponent<MobileHapticManager>();
  engine.setDontDestroyOnLoad(object);
  _instance = made;
  return *made;
}

void MobileHapticManager::Vibrate(E_FeedBackType type) {
  auto it = androidForces.find(type);
  // Only a value cast from outside the enumeration has no length; shaking for a guessed one
  // would be wrong, and haptics report nothing.
  if (it == androidForces.end()) return;
  // The fields are put together only for an open log: a break shakes the phone every time.
  if (EventLog::IsOpen()) EventLog::Write("haptic", {{"kind", NameOf(type)}, {"ms", it->second}});
  AndroidVibration::Vibrate(it->second);
}

void MobileHapticManager::Feel(E_FeedBackType type) {
  if (!eng::Engine::currentOrNull() || !enabled) return;
  Instance().Vibrate(type);
}

const char* MobileHapticManager::NameOf(E_FeedBackType type) {
  switch (type) {
    case E_FeedBackType::SelectionChange:
      return "SelectionChange";
    case E_FeedBackType::ImpactLight:
      return "ImpactLight";
    case E_FeedBackType::ImpactMedium:
      return "ImpactMedium";
    case E_FeedBackType::ImpactHeavy:
      return "ImpactHeavy";
    case E_FeedBackType::Success:
      return "Success";
    case E_FeedBackType::Warning:
      return "Warning";
    case E_FeedBackType::Failure:
      return "Failure";
    case E_FeedBackType::None:
      return "None";
  }
  return "?";
}
