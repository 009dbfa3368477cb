#pragma once

#include <cstdint>
#include <map>

#include "game/services/E_FeedBackType.h"

// Turns a kind of feedback into a vibration of a fixed length. Reached through Instance(); the
// game does not gate it on the stored vibrate option.
//
// A plain class for now. As a scene component, Instance() first looks for an active manager in
// the loaded scenes and otherwise makes one on a new object named kObjectName that survives scene
// loads; until then the manager Instance() makes lives for the whole run.
class MobileHapticManager {
 public:
  static constexpr const char* kObjectName = "_MobileHapticManager";

  MobileHapticManager();
  ~MobileHapticManager();
  MobileHapticManager(const MobileHapticManager&) = delete;
  MobileHapticManager& operator=(const MobileHapticManager&) = delete;

  static MobileHapticManager& Instance();

  void Vibrate(E_FeedBackType type);

  // Vibration length in milliseconds per kind.
  std::map<E_FeedBackType, std::int64_t> androidForces;

 private:
  static inline MobileHapticManager* _instance = nullptr;
};
