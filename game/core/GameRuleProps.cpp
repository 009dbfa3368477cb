// GameRule, the props part: the gift and its draw, infinite bullets, the laser sight, the bomb
// and the speed props.
#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/core/PlayerSaver.h"
#include "game/core/WeightList.h"
#include "game/core/events/PropEvent.h"
#include "game/services/EventLog.h"
#include "game/services/GameSound.h"
#include "game/weapons/GunBase.h"
#include "game/wheel/Roulette.h"
#include "game/wheel/Target.h"

namespace {

void playOneShot(const std::string& name) {
  if (GameSound* s = GameSound::Instance.get()) s->PlayOneShot(name);
}

}  // namespace

// ---- the props' stock ----

namespace {

struct PropRow {
  const char* name;
  const std::string& key;
  std::int32_t GameInstance::*offersTaken;
};

const PropRow& propRow(GameRule::Prop prop) {
  static const PropRow rows[] = {
      {"bomb", PlayerSaver::BOOMNUM, &GameInstance::CanGetBoomNum},
      {"infinite", PlayerSaver::INFINTEBULLNUM, &GameInstance::CanGetInfiniteBullNum},
      {"laser", PlayerSaver::LASERNUM, &GameInstance::CanGetLaserNum},
  };
  return rows[static_cast<std::size_t>(prop)];
}

}  // namespace

const char* GameRule::PropName(Prop prop) {
  return propRow(prop).name;
}

GameRule::PropUse GameRule::UseProp(Prop prop) {
  const PropRow& row = propRow(prop);
  const std::int32_t stock = PlayerSaver::GetInt(row.key);
  // Infinite bullets mean nothing on a level whose bullets are unlimited or spent already.
  const bool applies = prop != Prop::Infinite || BullNum > 0;
  if (stock > 0 && applies) {
    PlayerSaver::SaveInt(row.key, stock - 1);
    EventLog::Write("prop_used", {{"prop", row.name}});
    if (prop == Prop::Infinite) SetUnuseButtle();
    if (prop == Prop::Laser) UseLaser();
    return PropUse::Used;
  }
  const GameInstance* state = GameInstance::instance.get();
  if (!state || state->*row.offersTaken > 1 || !RewardVideoAvailable() || stock != 0) {
    return PropUse::None;
  }
  return PropUse::Offer;
}

void GameRule::GainProp(Prop prop, bool fromOffer) {
  const PropRow& row = propRow(prop);
  if (fromOffer) {
    if (GameInstance* state = GameInstance::instance.get()) ++(state->*row.offersTaken);
  }
  PlayerSaver::SaveInt(row.key, PlayerSaver::GetInt(row.key) + 1);
  if (fromOffer) {
    EventLog::Write("offer_taken", {{"offer", row.name}});
  } else {
    EventLog::Write("prop_claimed", {{"prop", row.name}});
  }
}

// ---- the gift ----

void GameRule::SetGift() {
  playOneShot("Sound/OpenBox");
  const GameInstance* state = GameInstance::instance.get();
  std::int32_t k = 0;
  try {
    const auto weights = WeightList::Box(StageRow(state ? state->Level : 0).box);
    k = ChooseRandom({weights.begin(), weights.end()});
  } catch (const eng::ContentError& e) {
    eng::Log::error(std::string("GameRule.SetGift: ") + e.what());
    // The gift is gone either way; a next-level screen waiting for it must not wait for good.
    if (LevelHud* ui = hud()) ui->ReleaseWaitingNextLevel();
    return;
  }
  if (k == 0) {
    // The gift's own order of the props, which its draw depends on.
    static const Prop kGiftProps[] = {Prop::Infinite, Prop::Bomb, Prop::Laser};
    const Prop prop = kGiftProps[eng::engine().random().range(0, 3)];
    EventLog::Write("gift_opened", {{"outcome", "prop"}, {"prop", PropName(prop)}});
    switch (prop) {
      case Prop::Infinite:
        ShowUnuseButtle();
        break;
      case Prop::Bomb:
        ShowBombUI();
        break;
      case Prop::Laser:
        ShowLaserUI();
        break;
    }
    return;
  }
  GetGun();
  LevelHud* ui = hud();
  const GunBase* gun = ui ? ui->offeredGun() : nullptr;
  const bool offered = ui && ui->GunOfferShown();
  EventLog::Write("gift_opened",
                  {{"outcome", "gun"},
                   {"gun", offered && gun ? nlohmann::ordered_json(GunLogName(gun->GunPath))
                                          : nlohmann::ordered_json(nullptr)}});
  // A gun offer that could not be made must not keep a won level waiting.
  if (!offered && ui) ui->ReleaseWaitingNextLevel();
}

void GameRule::ShowUnuseButtle() {
  if (LevelHud* ui = hud()) ui->ShowUnUseButtle();
}

void GameRule::ShowBombUI() {
  if (LevelHud* ui = hud()) ui->ShowBombUI();
}

void GameRule::ShowLaserUI() {
  if (LevelHud* ui = hud()) ui->ShowLaserUI();
}

// ---- infinite bullets and the laser ----

void GameRule::SetUnuseButtle() {
  GameInstance* state = GameInstance::instance.get();
  if (!state) return;
  // The level's count waits in the bank while every shot is free.
  state->BullNum = BullNum;
  BullNum = -1;
  state->isInfinite = true;
  if (LevelHud* ui = hud()) ui->SetBullText(BullNum);
}

void GameRule::StopInfiniteBull() {
  GameInstance* state = GameInstance::instance.get();
  if (!state) return;
  state->isInfinite = false;
  // The prop can run on into a level with unlimited bullets of its own (a gallery after a
  // level won under it). That level stays unlimited: handing it the bank would let it be lost.
  // The bank stays in the state as the carried count, as it does across any unlimited level.
  bool unlimited = false;
  if (!isSpaiclLevel) {
    try {
      unlimited = StageRow(state->Level).originalBullet < 0;
    } catch (const eng::ContentError&) {
      // A level without a row has no bullet rule to keep; the bank comes back as usual.
    }
  }
  if (!unlimited) BullNum = state->BullNum;
  if (LevelHud* ui = hud()) ui->SetBullText(BullNum);
}

void GameRule::UseLaser() {
  playOneShot("Sound/UseLaser");
  PlayController* player = control.get();
  if (GunBase* gun = player ? player->gunShoot.get() : nullptr) gun->ShowLaserLine();
}

// ---- the bomb and the speed props ----

void GameRule::ResetProp() {
  if (LevelHud* ui = hud()) ui->ResetProp();
  if (Roulette* wheel = roulette.get()) wheel->ResetProp();
}

void GameRule::BoomBottles(Events::Event&) {
  Roulette* wheel = roulette.get();
  if (!wheel) return;
  // Taken before the first hit: a break removes its target from the wheel.
  std::vector<eng::Ref<eng::GameObject>> targets;
  const auto collect = [&targets](eng::Transform& ring) {
    for (eng::Transform* child : ring.children()) targets.emplace_back(&child->gameObject());
  };
  collect(wheel->transform());
  if (eng::GameObject* inner = wheel->RouletteSmall.get()) collect(inner->transform());
  for (const eng::Ref<eng::GameObject>& t : targets) {
    eng::GameObject* object = t.get();
    // A target already broken this frame is on its way out and has been counted.
    if (!object || object->isDestroyQueued()) continue;
    Target* target = object->getComponent<Target>();
    if (!target) continue;
    // One broken template must not spare the targets after it.
    eng::Engine::guard("GameRule.BoomBottles", [target] { target->HitOn(); });
  }
}

void GameRule::RunProp(Events::Event& e) {
  const auto* prop = dynamic_cast<const Events::PropEvent*>(&e);
  if (!prop) return;
  Roulette* wheel = roulette.get();
  if (prop->type == Events::PropEvent::FAST) {
    if (wheel) wheel->PropFast();
    if (LevelHud* ui = hud()) ui->CreatCrazy();
    EventLog::Write("speed_prop", {{"type", "fast"}});
  } else if (prop->type == Events::PropEvent::SLOW) {
    if (wheel) wheel->PropSlow();
    if (LevelHud* ui = hud()) ui->CreatFreeze();
    EventLog::Write("speed_prop", {{"type", "slow"}});
  } else {
    return;
  }
  eng::engine().invoke(this, "ResetProp", 10.0f);
}
