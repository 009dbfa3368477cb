// LevelUI, part two: the screens shown between and at the end of levels.
#include "game/ui/LevelUI.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <string_view>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/core/BestRuns.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/core/PlayerSaver.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GameStartEvent.h"
#include "game/core/events/ShowGiftEvent.h"
#include "game/services/GameCallAndroid.h"
#include "game/services/GameSound.h"
#include "game/services/MobileHapticManager.h"
#include "game/weapons/GunBase.h"
#include "game/wheel/Roulette.h"

#include "game/services/EventLog.h"
#include "game/ui/LevelUIWidgets.h"

using namespace hud;

namespace {

// How long the place of a control that went away by itself still keeps a touch off the
// playfield: a player who read the screen and reached for its button meant the button.
constexpr double kControlGoneSeconds = 0.5;

}  // namespace

// ---- screens ----

void LevelUI::NextLevelAnim(std::int32_t AddBull) {
  nextLevelBullets = AddBull;
  GameInstance* state = GameInstance::instance.get();
  if (state && state->isDoubleGunGame) {
    state->isDoubleGunGame = false;
    const GameRule* rules = this->rules();
    if (PlayController* player = rules ? rules->control.get() : nullptr) player->ReloadGun();
  }
  if (notNormalSound) {
    notNormalSound = false;
    playMusic(NormalBgmpath, true);
  }
  setText(BestScordText, "Best Score:\n" + std::to_string(bestScore()));
  const std::int32_t level = state ? state->Level : 0;
  setText(NextLevelText, "Level " + std::to_string(level + 2));

  // A continued game comes back through this screen with nothing cleared yet.
  setShown(LevelClear, !(state && state->isContinueGame));
  const bool bonus = AddBull != 0;
  setShown(AddButtleText, bonus);
  if (eng::Text* title = NextLevelText.get()) {
    if (eng::Transform* icon = title->transform().find("Image"))
      icon->gameObject().setActive(bonus);
    title->transform().setLocalPosition(bonus ? glm::vec3(0.0f, 36.0f, 0.0f) : glm::vec3(0.0f));
  }
  // The level hands out the row's bullets and the bonus on top of them: the line adds up to
  // what the counter will gain.
  const std::int32_t B = state ? state->bonusBull : 0;
  setText(AddButtleText, "+ " + std::to_string(AddBull) + " (+ " + std::to_string(B) + ")");
  setAnimatorBool("Nextlevel", true);
}

void LevelUI::holdWhereControlWas(const char* state, const char* controlPath) {
  eng::Animator* a = animator.get();
  // A press ends the screen before its clip has played through; only its own end gets here.
  if (!a || a->currentStateName() != state || a->normalizedTime() < 1.0f) return;
  const eng::Transform* control = transform().find(controlPath);
  const eng::UiRect* rect = control ? control->gameObject().getComponent<eng::UiRect>() : nullptr;
  eng::UiSystem* ui = eng::engine().system<eng::UiSystem>();
  if (rect && ui) ui->holdTouches(rect->screenRect(), kControlGoneSeconds);
}

void LevelUI::NextLevel() {
  // The screen's control and the end of its animation both lead here: the first one starts
  // the level, a second would skip one.
  if (!animatorBool("Nextlevel", true)) return;
  holdWhereControlWas("NextLevel", "NextLevelPanel/NextLevel");
  setAnimatorBool("Nextlevel", false);
  const GameInstance* state = GameInstance::instance.get();
  setText(LevelText, "Level " + std::to_string((state ? state->Level : 0) + 2));
  if (GameRule* rules = this->rules()) rules->NextLevel();
}

void LevelUI::ShowFirstLevel() {
  setAnimatorBool("GameOne", true);
}

void LevelUI::GameStart() {
  // As for NextLevel: the first of the control and the intro's end starts the level.
  if (!animatorBool("GameOne", true)) return;
  holdWhereControlWas("GameOne", "GameOnePanel/GameStart");
  if (GameRule* rules = this->rules()) rules->init();
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
  setAnimatorBool("GameOne", false);
}

void LevelUI::ShowGameOverUI() {
  if (GameSound* s = sound()) {
    s->PlayBacksound("Sound/GameOver", false);
    s->PlayOneShot("Sound/GameOver");
  }
  GameInstance* state = GameInstance::instance.get();
  GameCallAndroid* bridge = GameCallAndroid::instance.get();
  const bool offer = bridge && bridge->isRewardVideoAdLoaded();
  if (offer && state && state->canRelive) {
    // The level is lost but the game may go on: a warning; with no way on, a failure.
    MobileHapticManager::Feel(E_FeedBackType::Warning);
    state->canRelive = false;
    PlayerSaver::SaveBool(PlayerSaver::CANRELIVE, false);
    setShown(GameOverButton, false);
    setShown(KeepLifeButton, true);
    eng::Button* decline = NoThanks.get();
    eng::Graphic* look = nullptr;
    if (decline)
      look = decline->targetGraphic ? decline->targetGraphic.get()
                                    : decline->gameObject().getComponent<eng::Image>();
    const eng::Ref<eng::GameObject> skip = SkipButton;
    // The label fades in with its button: a readable "No thanks" that does nothing for two
    // seconds reads as a broken button. (The screen is not shown yet: hence the inactive search.)
    if (eng::Text* label =
            decline ? decline->gameObject().getComponentInChildren<eng::Text>(true) : nullptr) {
      label->color.a = 0.0f;
      eng::tween::fade(*label, 1.0f, 2.0f);
    }
    if (look) {
      eng::tween::fade(*look, 1.0f, 2.0f).onComplete([skip] { setShown(skip, true); });
    } else {
      setShown(skip, true);
    }
  } else {
    MobileHapticManager::Feel(E_FeedBackType::Failure);
    setShown(GameOverButton, true);
    setShown(SkipButton, false);
    setShown(KeepLifeButton, false);
    setText(GameoverText, "GAME OVER");
  }
  PlayerSaver::SaveInt(PlayerSaver::CANLOADGAME, 0);
  const std::int32_t score = state ? state->Secord : 0;
  if (bestScore() < score) {
    PlayerSaver::SaveInt(PlayerSaver::BESTSCORD, score);
    // The leaderboard is a nicety: a failing Java side must not keep the screen from showing.
    if (bridge) {
      try {
        bridge->SendScord(score);
      } catch (const std::exception& e) {
        eng::Log::warning(std::string("LevelUI.ShowGameOverUI: the score was not sent: ") +
                          e.what());
      }
    }
  }
  if (state) {
    bestRunPlace_ = BestRuns::Record({score, state->Level + 1, BestRuns::Today()}, bestRunPlace_);
  }
  setText(gameoverHightText, "Best Score:" + std::to_string(bestScore()));
  EventLog::Write("game_over", {{"score", score}, {"best", bestScore()}});
  showPopup(GameOver);
  setText(gameoverScordText, std::to_string(score));
}

void LevelUI::KeepLife() {
  // The offer belongs to the game-over screen; once play goes on it is spent.
  if (const eng::GameObject* screen = GameOver.get(); screen && !screen->activeSelf()) return;
  GameCallAndroid* bridge = GameCallAndroid::instance.get();
  if (!bridge) return;
  const eng::Ref<LevelUI> self(this);
  // The reward comes whatever the bridge says about the video.
  bridge->showRewardedVideo([self](bool) {
    LevelUI* ui = self.get();
    if (!ui) return;
    Events::GameEvents::DispatchEvent(Events::GameStartEvent());
    if (GameRule* rules = ui->rules()) rules->Relive(12);
    setShown(ui->GameOver, false);
    ui->playMusic(ui->NormalBgmpath, true);
  });
}

void LevelUI::BackToMain() {
  if (GameInstance* state = GameInstance::instance.get()) {
    state->BackToMain();
  } else {
    eng::engine().loadScene("Main");
  }
}

void LevelUI::ReturnMain() {
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
  if (Roulette* wheel = roulette.get()) wheel->CleanAllChild();
  if (GameInstance* state = GameInstance::instance.get()) {
    state->Level = 0;
    if (state->Secord == 0) PlayerSaver::SaveInt(PlayerSaver::CANLOADGAME, 0);
  }
  eng::engine().loadScene("Main");
}
