#pragma once

#include <cstdint>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/services/E_FeedBackType.h"

// Turns a named kind of feedback into a vibration of a fixed length. A scene component found
// or made on demand through Instance(); the one it makes survives scene loads.
class MobileHapticManager : public eng::Component {
 public:
  static constexpr const char* kObjectName = "_MobileHapticManager";

  MobileHapticManager();

  // The registered manager, else an active one of the loaded scenes, else a new one on an
  // object of its own. Needs a running engine.
  static MobileHapticManager& Instance();

  void Vibrate(E_FeedBackType type);

  // What the game's flows call: a vibration of `type` through the manager, only while the
  // player's vibrate option is on. Safe to call without a running engine (it does nothing).
  static void Feel(E_FeedBackType type);
  // The player's vibrate option, handed over by the options when the store is opened and
  // whenever it changes (GameOption).
  static inline bool enabled = true;
  static const char* NameOf(E_FeedBackType type);

  // Vibration length in milliseconds per kind.
  std::map<E_FeedBackType, std::int64_t> androidForces;

  static void reflect(eng::TypeBuilder<MobileHapticManager>&) {}

 private:
  static inline eng::Ref<MobileHapticManager> _instance;
};
