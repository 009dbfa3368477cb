#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/core/DateManager.h"
#include "game/core/LevelHud.h"

class GameRule;
class PlayController;
class Roulette;

// The start of a second design for the level rules: a rule set as a component of its own,
// with the links and counters every rule set needs. The game scene runs on GameRule; nothing
// in the game makes a BaseRule, and NormeRule is its only rule set so far.
class BaseRule : public eng::Component {
 public:
  eng::Ref<LevelHud> UI;
  eng::Ref<GameRule> gameRule;
  DateManager date;
  eng::Ref<Roulette> roulette;
  eng::Ref<PlayController> control;
  // Bullets left in the level; negative means unlimited.
  std::int32_t BullNum = 0;
  std::int32_t BottleNum = 0;
  std::int32_t ContinuouNum = 0;
  // The rule set's own special-gun flag, apart from the game state's.
  bool isSpecialGun = false;
  // The special gun ran out.
  bool canShowGunExpired = false;

  virtual void InitLisenter() = 0;
  virtual void DestoryLisetner() = 0;
  virtual void init() = 0;
  virtual void CheckIsGameOver() = 0;
  virtual void InitLevel(std::int32_t level) = 0;

  static void reflect(eng::TypeBuilder<BaseRule>& t);
};
