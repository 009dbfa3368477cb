#include "game/services/MobileHapticManager.h"

#include <string>

#include "engine/core/Log.h"
#include "game/services/AndroidVibration.h"

MobileHapticManager::MobileHapticManager()
    : androidForces{
          {E_FeedBackType::SelectionChange, 75}, {E_FeedBackType::ImpactLight, 50},
          {E_FeedBackType::ImpactMedium, 150},   {E_FeedBackType::ImpactHeavy, 300},
          {E_FeedBackType::Success, 200},        {E_FeedBackType::Warning, 200},
          {E_FeedBackType::Failure, 400},        {E_FeedBackType::None, 0},
      } {}

MobileHapticManager::~MobileHapticManager() {
  // So that Instance() never hands out a manager that is gone.
  if (_instance == this) _instance = nullptr;
}

MobileHapticManager& MobileHapticManager::Instance() {
  if (_instance != nullptr) return *_instance;
  // Until the manager is a scene component there is no scene to search, so the one made here is
  // the run's manager: it lives to the end of the run, as one marked to survive scene loads does.
  static MobileHapticManager made;
  _instance = &made;
  return *_instance;
}

void MobileHapticManager::Vibrate(E_FeedBackType type) {
  auto it = androidForces.find(type);
  if (it == androidForces.end()) {
    // Only a value cast from outside the enumeration gets here; shaking for an unknown length
    // would be a guess.
    eng::Log::warning("no vibration length for feedback kind " +
                      std::to_string(static_cast<std::int32_t>(type)));
    return;
  }
  AndroidVibration::Vibrate(it->second);
}
