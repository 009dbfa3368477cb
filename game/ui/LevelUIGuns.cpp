// LevelUI, part four: the gun pop-up, the rewarded gun offer and the test-gun control.
#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GameStartEvent.h"
#include "game/core/events/GameStopEvent.h"
#include "game/services/EventLog.h"
#include "game/services/GameCallAndroid.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LevelUIWidgets.h"
#include "game/weapons/GunBase.h"

using namespace hud;

void LevelUI::GunType(std::int32_t type) {
  GunBase* g = nullptr;
  if (type >= 0 && static_cast<std::size_t>(type) < guns.size()) g = guns[type].get();
  if (!g) {
    // Checked before play stops: a pop-up that cannot show must not leave the player stuck.
    eng::Log::error("LevelUI.GunType: no gun of type " + std::to_string(type) + " in \"guns\"");
    return;
  }
  Events::GameEvents::DispatchEvent(Events::GameStopEvent());
  if (eng::Image* image = GunImage.get()) image->sprite = g->GunSkin;
  setText(GunTitle, g->GunName);
  setText(GunDes, g->Gundes);
  SetGuns = g;
  showPopup(GunPop);
  EventLog::Write("gun_offer", {{"index", type}, {"gun", GameRule::GunLogName(g->GunPath)}});
}

void LevelUI::SetGun() {
  setShown(GunPop, false);
  GameRule* r = rules();
  if (GunBase* g = SetGuns.get(); g && r) r->SetGun(*g);
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
  // A level won behind the pop-up shows its next-level screen now.
  if (r && r->WaitPopClose) {
    r->WaitPopClose = false;
    if (const GameInstance* state = GameInstance::instance.get()) {
      NextLevelAnim(r->StageRow(state->Level + 1).getBullet);
    }
  }
}

void LevelUI::CloseGunPop() {
  setShown(GunPop, false);
  GameRule* r = rules();
  if (r) r->DeclineGun();
  if (const GunBase* g = SetGuns.get()) {
    std::int32_t index = -1;
    for (std::size_t i = 0; i < guns.size(); ++i) {
      if (guns[i].get() == g) index = static_cast<std::int32_t>(i);
    }
    EventLog::Write("gun_declined", {{"index", index}, {"gun", GameRule::GunLogName(g->GunPath)}});
  }
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
  ReleaseWaitingNextLevel();
}

void LevelUI::GetTestGun() {
  if (GameRule* r = rules()) r->getTestGun();
}

void LevelUI::GetAdGun() {
  GameInstance* state = GameInstance::instance.get();
  GameCallAndroid* bridge = GameCallAndroid::instance.get();
  if (!state || !bridge || state->getGunTimes >= state->canGetGunTime ||
      !bridge->isRewardVideoAdLoaded()) {
    return;
  }
  setShown(GetGun, false);
  const eng::Ref<LevelUI> self(this);
  // The reward is granted however the video ended.
  bridge->showRewardedVideo([self](bool) {
    LevelUI* ui = self.get();
    GameInstance* s = GameInstance::instance.get();
    if (!ui || !s) return;
    ++s->getGunTimes;
    EventLog::Write("offer_taken", {{"offer", "gun"}});
    if (GameRule* r = ui->rules()) r->GetGun();
  });
}

GunBase* LevelUI::offeredGun() const {
  return SetGuns.get();
}

bool LevelUI::GunOfferShown() const {
  const eng::GameObject* pop = GunPop.get();
  return pop && pop->activeSelf();
}

void LevelUI::ShowGunOffer(bool show) {
  setShown(GetGun, show);
  if (eng::GameObject* button = GetGun.get(); button && show) RoteAnim(button->transform());
}

std::int32_t LevelUI::GunIndex(const GunBase& gun) const {
  const auto at = std::find_if(guns.begin(), guns.end(),
                               [&](const eng::Ref<GunBase>& g) { return g.get() == &gun; });
  return at == guns.end() ? -1 : static_cast<std::int32_t>(at - guns.begin());
}
