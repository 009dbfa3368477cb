// LevelUI, part five: the three props, the gift, the prop pop-ups, the ten-bullet and keep-combo
// offers with the per-frame offer check, the infinite-bullet timer and the speed props' effects.
#include <string>
#include <utility>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayerSaver.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GameStartEvent.h"
#include "game/core/events/GameStopEvent.h"
#include "game/services/EventLog.h"
#include "game/services/GameCallAndroid.h"
#include "game/ui/LevelUI.h"

#include "game/ui/LevelUIWidgets.h"

using namespace hud;

namespace {

const std::string kBoomPrefab = "Prefab/Boom";

void resumePlay() {
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
}

}  // namespace

// ---- offers ----

bool LevelUI::offerAvailable() const {
  const GameCallAndroid* bridge = GameCallAndroid::instance.get();
  return bridge && bridge->isRewardVideoAdLoaded();
}

void LevelUI::showOffer(std::function<void()> grant) {
  GameCallAndroid* bridge = GameCallAndroid::instance.get();
  if (!bridge) return;
  const eng::Ref<LevelUI> self(this);
  // The reward is granted however the video ended.
  bridge->showRewardedVideo([self, grant = std::move(grant)](bool) {
    if (self) grant();
  });
}

void LevelUI::update() {
  const std::int64_t frame = eng::time().frameCount;
  if (frame % 30 == 0) {
    const GameInstance* state = GameInstance::instance.get();
    const bool offer = offerAvailable();
    if (state) {
      if (state->useHandGunTimes < 5 || state->getGunTimes >= state->canGetGunTime || !offer)
        setShown(GetGun, false);
      if (state->getBullTimes >= state->canGetBullTime || !offer) setShown(Getammo, false);
    }
    if (GetContinue && GetContinue->activeSelf() && !offer) setShown(GetContinue, false);
  }
  if (frame % 300 == 0) {
    if (eng::GameObject* b = Getammo.get(); b && b->activeSelf()) RoteAnim(b->transform());
    if (eng::GameObject* b = GetGun.get(); b && b->activeSelf()) RoteAnim(b->transform());
  }
}

void LevelUI::AddBullNum() {
  GameInstance* state = GameInstance::instance.get();
  if (!state || state->getBullTimes >= state->canGetBullTime) return;
  ++state->getBullTimes;
  setShown(Getammo, false);
  if (!offerAvailable()) return;
  showOffer([this] {
    if (GameRule* r = rules()) r->AddBull(10);
    EventLog::Write("offer_taken", {{"offer", "bullets"}});
    eng::GameObject* group = leftBull.get();
    if (!group) return;
    const eng::Ref<eng::GameObject> groupRef(group);
    eng::tween::scale(group->transform(), 1.3f, 0.2f).onComplete([groupRef] {
      if (eng::GameObject* g = groupRef.get()) eng::tween::scale(g->transform(), 1.0f, 0.2f);
    });
  });
}

void LevelUI::GetContinueKeep() {
  if (GameInstance* state = GameInstance::instance.get()) ++state->CanContinueNum;
  showOffer([this] {
    if (GameRule* r = rules()) r->ReportContinue();
    EventLog::Write("offer_taken", {{"offer", "combo"}});
  });
  setShown(GetContinue, false);
}

// ---- prop counters and claims ----

void LevelUI::claimProp(const eng::Ref<eng::GameObject>& pop, GameRule::Prop prop,
                        void (LevelUI::*counter)()) {
  setShown(pop, false);
  if (GameRule* r = rules()) r->GainProp(prop, false);
  resumePlay();
  (this->*counter)();
  ReleaseWaitingNextLevel();
}

void LevelUI::SetBomb() {
  claimProp(BombPop, GameRule::Prop::Bomb, &LevelUI::SetBoomNum);
}

void LevelUI::SetLaser() {
  claimProp(LaserPop, GameRule::Prop::Laser, &LevelUI::SetLaserNum);
}

void LevelUI::SetUnuseButtle() {
  claimProp(infinitePop, GameRule::Prop::Infinite, &LevelUI::SetInfiniteBullNum);
}

void LevelUI::declineProp(const eng::Ref<eng::GameObject>& pop, GameRule::Prop prop) {
  setShown(pop, false);
  EventLog::Write("prop_declined", {{"prop", GameRule::PropName(prop)}});
  resumePlay();
  ReleaseWaitingNextLevel();
}

void LevelUI::CloseBombPop() {
  declineProp(BombPop, GameRule::Prop::Bomb);
}

void LevelUI::CloseLaserPop() {
  declineProp(LaserPop, GameRule::Prop::Laser);
}

void LevelUI::CloseInfinitePop() {
  declineProp(infinitePop, GameRule::Prop::Infinite);
}

void LevelUI::ShowBombUI() {
  showPopup(BombPop);
}

void LevelUI::ShowLaserUI() {
  showPopup(LaserPop);
}

void LevelUI::ShowUnUseButtle() {
  showPopup(infinitePop);
}

bool LevelUI::GiftShown() const {
  const eng::GameObject* pop = gift.get();
  return pop && pop->activeSelf();
}

bool LevelUI::KeepComboOffered() const {
  const eng::GameObject* button = GetContinue.get();
  return button && button->activeSelf();
}

void LevelUI::OfferBullets() {
  eng::GameObject* button = Getammo.get();
  if (!button || button->activeSelf()) return;
  button->setActive(true);
  RoteAnim(button->transform());
}

void LevelUI::ReleaseWaitingNextLevel() {
  GameRule* r = rules();
  if (!r || !r->WaitPopClose) return;
  r->WaitPopClose = false;
  const GameInstance* state = GameInstance::instance.get();
  NextLevelAnim(r->StageRow((state ? state->Level : 0) + 1).getBullet);
}

// ---- using the props ----

// The rules decide and spend; what is left here is what the player sees and hears.
void LevelUI::useProp(GameRule::Prop prop, const std::string& soundPath,
                      const eng::Ref<eng::GameObject>& pop, void (LevelUI::*counter)()) {
  GameRule* r = rules();
  if (!r) return;
  switch (r->UseProp(prop)) {
    case GameRule::PropUse::None:
      return;
    case GameRule::PropUse::Used:
      if (GameSound* s = sound()) s->PlayOneShot(soundPath);
      if (prop == GameRule::Prop::Bomb) {
        // The template places the bomb and sets it off; a missing one costs the bomb, as a dud.
        eng::Engine::guard("LevelUI.UseBoom", [] { eng::engine().instantiate(kBoomPrefab); });
      } else if (prop == GameRule::Prop::Infinite) {
        setShown(bullSlider, true);
        eng::engine().startRoutine(this, "InfiniteBullTimer", InfiniteBullTimer());
      }
      (this->*counter)();
      return;
    case GameRule::PropUse::Offer:
      showOffer([this, prop, pop, counter] {
        if (GameRule* rules = this->rules()) rules->GainProp(prop, true);
        setShown(pop, false);
        resumePlay();
        (this->*counter)();
        ReleaseWaitingNextLevel();
      });
      return;
  }
}

void LevelUI::UseBoom() {
  useProp(GameRule::Prop::Bomb, BoomSoundPath, BombPop, &LevelUI::SetBoomNum);
}

void LevelUI::UseInFiniteBull() {
  useProp(GameRule::Prop::Infinite, BullSoundPath, infinitePop, &LevelUI::SetInfiniteBullNum);
}

void LevelUI::UseLaser() {
  useProp(GameRule::Prop::Laser, LaserSoundPath, LaserPop, &LevelUI::SetLaserNum);
}

eng::Routine LevelUI::InfiniteBullTimer() {
  infiniteRunning_ = true;
  const float timer = 500.0f;
  float i = timer;
  for (;;) {
    setText(BullStopTime, std::to_string(static_cast<int>(i / 100.0f) + 1));
    if (eng::Image* bar = BullSlider.get()) bar->fillAmount = i / timer;
    co_await eng::WaitSeconds{0.01};
    i -= 1.0f;
    if (i <= 0.0f) break;
  }
  infiniteRunning_ = false;
  if (GameRule* r = rules()) r->StopInfiniteBull();
  setShown(bullSlider, false);
}

void LevelUI::EndInfiniteWithTheLevel() {
  if (!infiniteRunning_) return;
  infiniteRunning_ = false;
  // The bank stays as the carried count; the rules may already be gone with the scene.
  if (GameInstance* state = GameInstance::instance.get()) state->isInfinite = false;
}

// ---- the gift ----

void LevelUI::ShowGiftPop(Events::Event&) {
  isOpen = true;
  Events::GameEvents::DispatchEvent(Events::GameStopEvent());
  showPopup(gift);
  if (eng::Button* open = OpenGiftButton.get()) open->interactable = offerAvailable();
}

void LevelUI::OpenGift() {
  if (!offerAvailable() || !isOpen) {
    if (eng::Button* open = OpenGiftButton.get()) open->interactable = false;
    return;
  }
  resumePlay();
  setShown(gift, false);
  isOpen = false;
  showOffer([this] {
    if (GameRule* r = rules()) r->SetGift();
  });
}

void LevelUI::CloseGift() {
  resumePlay();
  setShown(gift, false);
  EventLog::Write("gift_declined");
  ReleaseWaitingNextLevel();
}

// ---- the speed props' effects ----

void LevelUI::effect(const std::string& path) {
  if (path.empty()) return;
  eng::Engine::guard("LevelUI prop effect", [&] {
    eng::GameObject* made = eng::engine().instantiate(path);
    made->name = "Prop";
  });
}

void LevelUI::CreatCrazy() {
  effect(CrazySystem);
}

void LevelUI::CreatFreeze() {
  effect(FrezzSystem);
}

void LevelUI::ResetProp() {
  if (eng::GameObject* made = eng::engine().find("Prop")) eng::engine().destroy(made);
}
