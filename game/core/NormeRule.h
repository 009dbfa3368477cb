#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/Reflect.h"
#include "game/core/BaseRule.h"

namespace Events {
class Event;
}

// What an operation of a rule set that was never written throws.
class NotImplementedError : public std::logic_error {
 public:
  explicit NotImplementedError(const std::string& what)
      : std::logic_error(what + " is not implemented") {}
};

// The one rule set of the second design: the start of a normal level and the combo reset are
// written, the rest is not. Nothing in the game creates it.
class NormeRule : public BaseRule {
 public:
  void InitLisenter() override;
  void DestoryLisetner() override;
  void init() override;
  void CheckIsGameOver() override;
  void InitLevel(std::int32_t level) override;
  // Written to hear MissEvent; nothing subscribes it.
  void resetCountinuo(Events::Event& e);

  // The level start a rule set makes once the scene has linked its HUD and the game state
  // exists: the next-level screen for a continued game, the first-level screen otherwise,
  // then init().
  void start() override;

  static void reflect(eng::TypeBuilder<NormeRule>& t);

 protected:
  // Whether a rewarded video could be shown now; tests override it.
  virtual bool RewardVideoAvailable() const;
};
