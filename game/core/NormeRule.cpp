#include "game/core/NormeRule.h"

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/core/PlayerSaver.h"
#include "game/core/TableCells.h"
#include "game/services/GameCallAndroid.h"
#include "game/wheel/Roulette.h"

void NormeRule::InitLisenter() {
  throw NotImplementedError("NormeRule.InitLisenter");
}

void NormeRule::DestoryLisetner() {}

void NormeRule::CheckIsGameOver() {
  throw NotImplementedError("NormeRule.CheckIsGameOver");
}

void NormeRule::InitLevel(std::int32_t) {
  throw NotImplementedError("NormeRule.InitLevel");
}

bool NormeRule::RewardVideoAvailable() const {
  const GameCallAndroid* bridge = GameCallAndroid::instance.get();
  return bridge && bridge->isRewardVideoAdLoaded();
}

void NormeRule::start() {
  GameInstance* state = GameInstance::instance.get();
  LevelHud* ui = UI.get();
  if (!state || !ui) return;
  if (state->Level != 0) {
    const auto& rows = date.stagetables;
    ui->NextLevelAnim(rows[TableCells::RowIndex(state->Level + 1, rows.size())].getBullet);
  } else {
    ui->ShowFirstLevel();
  }
  init();
}

void NormeRule::init() {
  GameInstance* state = GameInstance::instance.get();
  if (!state) return;
  // The first four writes of the progress snapshot only: the offer counters and the relive
  // are not this rule set's to save.
  PlayerSaver::SaveBool(PlayerSaver::CANLOADGAME, true);
  PlayerSaver::SaveInt(PlayerSaver::LASTSCORD, state->Secord);
  PlayerSaver::SaveInt(PlayerSaver::LASTLEVEL, state->Level);
  PlayerSaver::SaveInt(PlayerSaver::LASTBULLNUM, state->BullNum);
  LevelHud* ui = UI.get();
  if (ui) ui->ShowMainLeveUi();

  const auto& rows = date.stagetables;
  const std::size_t index = TableCells::RowIndex(state->Level, rows.size());
  const DataClass::Stagetable& row = rows[index];
  if (row.originalBullet < 0) {
    BullNum = -1;
    if (ui) ui->SetBullText(BullNum);
  } else {
    if (!isSpecialGun && canShowGunExpired) {
      canShowGunExpired = false;
      if (PlayController* player = control.get()) player->ReloadGun();
      if (ui) ui->GunExpiredPop();
    }
    const std::int32_t total = state->BullNum + row.getBullet + state->bonusBull;
    if (state->isInfinite) {
      state->BullNum = total;
      BullNum = -1;
      if (ui) ui->ShowInfiniteSlider(true);
    } else {
      BullNum = total;
      if (ui) ui->ShowInfiniteSlider(false);
    }
  }

  if (!state->isSpecialGun) ++state->useHandGunTimes;
  const bool offerGun = state->useHandGunTimes > 4 && state->getGunTimes < state->canGetGunTime &&
                        RewardVideoAvailable();
  if (ui) {
    ui->ShowGunOffer(offerGun);
    ui->SetBoomNum();
    ui->SetInfiniteBullNum();
    ui->SetLaserNum();
    ui->SetBullText(BullNum);
  }
  Roulette* wheel = roulette.get();
  if (!wheel) throw eng::ContentError("NormeRule: no wheel linked in \"roulette\"");
  wheel->InitGameStart(static_cast<std::int32_t>(index));
  BottleNum = wheel->TargetCount();
}

void NormeRule::resetCountinuo(Events::Event&) {
  GameInstance* state = GameInstance::instance.get();
  if (state && ContinuouNum >= 20 && state->CanContinueNum <= 2 && RewardVideoAvailable()) {
    state->LastContinueNum = ContinuouNum;
    if (LevelHud* ui = UI.get()) ui->ShowGetContinueButton();
  }
  ContinuouNum = 0;
}

void NormeRule::reflect(eng::TypeBuilder<NormeRule>& t) {
  t.base<BaseRule>().op("InitLevel", [](NormeRule& r) { r.InitLevel(0); });
}
