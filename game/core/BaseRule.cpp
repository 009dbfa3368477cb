#include "game/core/BaseRule.h"

#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/wheel/Roulette.h"

void BaseRule::reflect(eng::TypeBuilder<BaseRule>& t) {
  t.field("UI", &BaseRule::UI)
      .field("gameRule", &BaseRule::gameRule)
      .field("date", &BaseRule::date)
      .field("roulette", &BaseRule::roulette)
      .field("control", &BaseRule::control)
      .field("BullNum", &BaseRule::BullNum)
      .field("BottleNum", &BaseRule::BottleNum)
      .field("ContinuouNum", &BaseRule::ContinuouNum)
      .field("isSpecialGun", &BaseRule::isSpecialGun)
      .field("canShowGunExpired", &BaseRule::canShowGunExpired)
      .op("InitLisenter", &BaseRule::InitLisenter)
      .op("DestoryLisetner", &BaseRule::DestoryLisetner)
      .op("init", &BaseRule::init)
      .op("CheckIsGameOver", &BaseRule::CheckIsGameOver);
}
