#include "game/ui/MainUI.h"

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BestRuns.h"
#include "game/core/GameInstance.h"
#include "game/core/GameOption.h"
#include "game/core/GameProgress.h"
#include "game/core/PlayerSaver.h"
#include "game/services/GameCallAndroid.h"
#include "game/services/GameSound.h"
#include "game/ui/BackKey.h"

namespace {

const std::string kGameScene = "Menu";
// How long a first back key on the menu waits for the second one that quits.
constexpr float kQuitSeconds = 2.0f;
const std::string kDefaultBgm = "Sound/Bgm";

void showSprite(eng::Image* image, const std::string& sprite) {
  if (image) image->sprite = sprite;
}

void setShown(eng::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

void setStartInteractable(bool on) {
  if (eng::GameObject* start = eng::engine().find("StartGame")) {
    if (auto* button = start->getComponent<eng::Button>()) button->interactable = on;
  }
}

const std::string& menuMusic() {
  GameInstance* state = GameInstance::instance.get();
  return state ? state->Bgmpath : kDefaultBgm;
}

}  // namespace

void MainUI::start() {
  showSprite(BGMImage.get(), GameOption::MusicToggle() ? BGMOpen : BGMClose);
  showSprite(soundImage.get(), GameOption::SoundToggle() ? soundOpen : soundClose);
  if (GameSound* sound = GameSound::Instance.get()) sound->PlayBacksound(menuMusic(), true);
}

void MainUI::update() {
  eng::Input* input = eng::engine().system<eng::Input>();
  if (!input) return;
  // The first finger also drives mouse button 0, so one touch is one press here.
  glm::vec2 pointer;
  if (input->mouseButtonDown(0)) {
    pointer = input->mousePosition();
  } else if (input->touchCount() > 0 && input->touch(0).phase == eng::TouchPhase::Began) {
    pointer = input->touch(0).position;
  } else {
    return;
  }
  if (GameSound* sound = GameSound::Instance.get()) sound->PlayOneShot("Sound/button");
  ShowBullHole(pointer.x, pointer.y);
}

void MainUI::ShowBullHole(float screenX, float screenY) {
  eng::ParticleSystem* hole = bullHole.get();
  auto* render = eng::engine().system<eng::RenderSystem>();
  eng::Camera* camera = render ? render->mainCamera() : nullptr;
  if (!hole || !camera) return;
  const float z = camera->worldToScreenPoint(transform().position()).z;
  // Input reports pixels from the top left; the camera counts them from the bottom left.
  const glm::vec3 screen{screenX, camera->pixelSize().y - screenY, z};
  const glm::vec3 world = camera->screenToWorldPoint(screen);

  eng::GameObject* copy = eng::engine().clone(hole->gameObject());
  copy->transform().setPosition(world);
  copy->setActive(true);
  auto* effect = copy->getComponent<eng::ParticleSystem>();
  effect->Play();
  eng::engine().destroy(copy, effect->duration);
}

void MainUI::StartGame() {
  GameCallAndroid* bridge = GameCallAndroid::instance.get();
  // The bridge always has a rewarded video; without one the offer is granted the same way.
  const bool rewardAvailable = bridge ? bridge->isRewardVideoAdLoaded() : true;
  if (PlayerSaver::GetBool(PlayerSaver::CANLOADGAME, false) && rewardAvailable) {
    ShowKeepPop();
  } else {
    GameStart();
  }
}

void MainUI::ShowKeepPop() {
  setShown(KeepPop.get(), true);
  // The pop-up's backdrop covers the play button from a finger, and this keeps it from a
  // press by name as well: the player's choice is continue or a new game, not a second pop-up.
  setStartInteractable(false);
  // One offer per saved game: leaving the pop-up any other way makes the next start a new game.
  PlayerSaver::SaveInt(PlayerSaver::CANLOADGAME, 0);
}

void MainUI::StartSession() {
  if (GameInstance* state = GameInstance::instance.get()) {
    state->bonusBull = 2;
    state->CanGetInfiniteBullNum = 2;
    state->CanGetBoomNum = 2;
    state->CanGetLaserNum = 2;
  }
  eng::engine().loadScene(kGameScene);
}

void MainUI::GameStart() {
  // A new game, not the one the HOME button left behind: that one can only be continued.
  if (GameInstance* state = GameInstance::instance.get()) state->NewGame();
  PlayerSaver::SaveInt(PlayerSaver::BOOMNUM, 4);
  PlayerSaver::SaveInt(PlayerSaver::INFINTEBULLNUM, 4);
  PlayerSaver::SaveInt(PlayerSaver::LASERNUM, 4);
  StartSession();
}

void MainUI::NoKeep() {
  setShown(KeepPop.get(), false);
  setStartInteractable(true);
  GameStart();
}

void MainUI::YesKeep() {
  // The prop stocks are not restored: they keep what the menu's start-up gave them.
  auto resume = [](bool) {
    if (GameInstance* state = GameInstance::instance.get()) {
      GameProgress::ContinueProgress(*state);
      state->isContinueGame = true;
    }
    StartSession();
  };
  if (GameCallAndroid* bridge = GameCallAndroid::instance.get()) {
    bridge->showRewardedVideo(resume);
  } else {
    resume(true);
  }
}

void MainUI::ShowSetting() {
  setShown(SettingPop.get(), true);
}

void MainUI::MissSetting() {
  setShown(SettingPop.get(), false);
}

void MainUI::ChangeSound() {
  GameSound* sound = GameSound::Instance.get();
  const bool on = !(sound ? sound->canPlayOnShot : GameOption::SoundToggle());
  if (sound) sound->canPlayOnShot = on;
  showSprite(soundImage.get(), on ? soundOpen : soundClose);
  GameOption::SoundToggle(on);
}

void MainUI::ChangeBGMSound() {
  GameSound* sound = GameSound::Instance.get();
  const bool on = !(sound ? sound->canPlayBackGround : GameOption::MusicToggle());
  if (sound) sound->canPlayBackGround = on;
  showSprite(BGMImage.get(), on ? BGMOpen : BGMClose);
  GameOption::MusicToggle(on);
  if (sound) sound->PlayBacksound(menuMusic(), on);
}

void MainUI::GetSecord() {
  GameCallAndroid* bridge = GameCallAndroid::instance.get();
  if (bridge && bridge->AndroidCurrentActivity()) {
    bridge->GetScord();
    return;
  }
  ShowRanks();
}

void MainUI::ShowRanks() {
  eng::GameObject* pop = RanksPop.get();
  if (!pop) return;
  const std::vector<BestRuns::Run> runs = BestRuns::Load();
  std::string places, scores, levels, dates;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const BestRuns::Row row = BestRuns::Format(i, runs[i]);
    const char* end = i + 1 < runs.size() ? "\n" : "";
    places += row.place + end;
    scores += row.score + end;
    levels += row.level + end;
    dates += row.date + end;
  }
  const auto column = [pop](const char* name, const std::string& text) {
    if (eng::Transform* t = pop->transform().find(std::string("Panel/") + name)) {
      if (auto* widget = t->gameObject().getComponent<eng::Text>()) widget->text = text;
    }
  };
  column("Places", places);
  column("Scores", scores);
  column("Levels", levels);
  column("Dates", dates);
  if (eng::Transform* empty = pop->transform().find("Panel/Empty")) {
    empty->gameObject().setActive(runs.empty());
  }
  setShown(pop, true);
}

void MainUI::CloseRanks() {
  setShown(RanksPop.get(), false);
}

void MainUI::Rate() {
  if (GameCallAndroid* bridge = GameCallAndroid::instance.get()) bridge->Rate();
}

eng::Routine MainUI::BullSmokeTimer() {
  for (std::size_t i = 0; i < 9; ++i) {
    // A shorter list of frames leaves the last one shown rather than reading past its end.
    if (i < sprites.size()) showSprite(BullSmokeImage.get(), sprites[i]);
    co_await eng::WaitSeconds{time};
  }
}

bool MainUI::onBackKey() {
  if (BackKey::CloseTopmost(gameObject())) return true;
  eng::Engine& engine = eng::engine();
  const std::int64_t now = engine.time().frameCount;
  const auto window = static_cast<std::int64_t>(kQuitSeconds * engine.time().targetFrameRate);
  if (quitAskedAt >= 0 && now - quitAskedAt <= window) {
    engine.requestQuit();
    return true;
  }
  quitAskedAt = now;
  setShown(QuitNotice.get(), true);
  engine.cancelInvoke(this, "HideQuitNotice");
  engine.invoke(this, "HideQuitNotice", kQuitSeconds);
  return true;
}

void MainUI::HideQuitNotice() {
  setShown(QuitNotice.get(), false);
}

void MainUI::reflect(eng::TypeBuilder<MainUI>& t) {
  t.field("KeepPop", &MainUI::KeepPop)
      .field("SettingPop", &MainUI::SettingPop)
      .field("soundImage", &MainUI::soundImage)
      .field("BGMImage", &MainUI::BGMImage)
      .field("soundOpen", &MainUI::soundOpen)
      .field("soundClose", &MainUI::soundClose)
      .field("BGMOpen", &MainUI::BGMOpen)
      .field("BGMClose", &MainUI::BGMClose)
      .field("BullSmokeImage", &MainUI::BullSmokeImage)
      .field("bullHole", &MainUI::bullHole)
      .field("sprites", &MainUI::sprites)
      .field("time", &MainUI::time)
      .field("QuitNotice", &MainUI::QuitNotice)
      .field("RanksPop", &MainUI::RanksPop)
      .op("ShowRanks", &MainUI::ShowRanks)
      .op("CloseRanks", &MainUI::CloseRanks)
      .op("HideQuitNotice", &MainUI::HideQuitNotice)
      .op("StartGame", &MainUI::StartGame)
      .op("GameStart", &MainUI::GameStart)
      .op("ShowKeepPop", &MainUI::ShowKeepPop)
      .op("YesKeep", &MainUI::YesKeep)
      .op("NoKeep", &MainUI::NoKeep)
      .op("ShowSetting", &MainUI::ShowSetting)
      .op("MissSetting", &MainUI::MissSetting)
      .op("ChangeSound", &MainUI::ChangeSound)
      .op("ChangeBGMSound", &MainUI::ChangeBGMSound)
      .op("GetSecord", &MainUI::GetSecord)
      .op("Rate", &MainUI::Rate)
      .op("BullSmokeTimer", std::function<void(MainUI&)>([](MainUI& ui) {
            eng::engine().startRoutine(&ui, "BullSmokeTimer", ui.BullSmokeTimer());
          }));
}
