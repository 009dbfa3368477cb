// GameRule, special levels: the set-up of each kind, the double guns, the falling object's
// bookkeeping and the double-gun target's life.
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/BonusKind.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/core/TableCells.h"
#include "game/core/events/LifeEvent.h"
#include "game/services/EventLog.h"
#include "game/wheel/Roulette.h"

namespace {

glm::vec3 worldPosition(const eng::Ref<eng::GameObject>& mark) {
  const eng::GameObject* o = mark.get();
  return o ? o->transform().position() : glm::vec3(0.0f);
}

}  // namespace

void GameRule::initSpaicLevel() {
  try {
    startSpecialLevel();
  } catch (const eng::ContentError& e) {
    eng::Log::error(std::string("GameRule.initSpaicLevel: ") + e.what());
  }
}

void GameRule::startSpecialLevel() {
  const GameInstance* state = GameInstance::instance.get();
  Roulette* wheel = roulette.get();
  if (!wheel) throw eng::ContentError("no wheel linked in \"roulette\"");
  const auto row = static_cast<std::int32_t>(
      TableCells::RowIndex((state ? state->Level : 0) / 5, date.specialstables.size()));
  EventLog::Write("special_start", {{"kind", SpecialKindName(SpecialRow(row).type)}, {"row", row}});
  wheel->initSpactiLevel(row);
  BottleNum = wheel->TargetCount();
  SpecialAllButtleNum = wheel->TargetCount();
  SpecialContinuou = 0;
  SpecialScord = 0;
  SpecialTagScord = 0;
  noTargetsWarned_ = false;
  if (LevelHud* ui = hud()) ui->SetSpecialBullNum(SpecialBullnum);
}

void GameRule::InitDoubleGun() {
  if (LevelHud* ui = hud()) ui->ShowDoubleGunButtons();
  if (PlayController* player = control.get()) {
    player->CreatDoubleGun(worldPosition(leftGunPositon), worldPosition(rightGunPositon));
  }
}

void GameRule::HitDoubleGunTag(Events::Event& e) {
  const auto* life = dynamic_cast<const Events::LifeEvent*>(&e);
  if (!life) return;
  if (LevelHud* ui = hud()) ui->ChangeLifeSilder(life->havelife, life->life);
  SpecialScord += 10;
  if (life->hitLife != 0.0f) {
    const GameInstance* state = GameInstance::instance.get();
    const std::int32_t total = (state ? state->Secord : 0) + SpecialScord;
    if (LevelHud* ui = hud()) ui->SetDoubleGunScord(total);
  }
  if (LevelHud* ui = hud()) ui->SetHitLife(life->hitLife, life->position);
}

void GameRule::SetBowiBeforeBullNum() {
  BeforeBowiNum = SpecialBullnum;
}

void GameRule::BreakBowi() {
  if (Roulette* wheel = roulette.get()) wheel->BowiBreak();
}

void GameRule::MissSpecialLevelGameOver() {
  SpecialBowiNum = 0;
  if (LevelHud* ui = hud()) ui->ShowScoreAnim();
  stopWheels();
}

void GameRule::StartHapplyLevel() {
  Roulette* wheel = roulette.get();
  if (!wheel) return;
  const GameInstance* state = GameInstance::instance.get();
  if (state && state->isDoubleGunGame) {
    wheel->SetDoubleGunTag();
  } else {
    wheel->ThrowBottle();
  }
}

void GameRule::AddSpecialContinuouNum() {
  if (!isShootOn) return;
  ++SpecialContinuou;
  if (LevelHud* ui = hud()) ui->SetSpecicalContinuouNum(SpecialContinuou);
}

void GameRule::reflectSpecial(eng::TypeBuilder<GameRule>& t) {
  t.op("initSpaicLevel", &GameRule::initSpaicLevel)
      .op("InitDoubleGun", &GameRule::InitDoubleGun)
      .op("SetBowiBeforeBullNum", &GameRule::SetBowiBeforeBullNum)
      .op("BreakBowi", &GameRule::BreakBowi)
      .op("MissSpecialLevelGameOver", &GameRule::MissSpecialLevelGameOver)
      .op("StartHapplyLevel", &GameRule::StartHapplyLevel)
      .op("AddSpecialContinuouNum", &GameRule::AddSpecialContinuouNum);
}
