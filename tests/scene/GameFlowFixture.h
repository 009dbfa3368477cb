#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameInstance.h"
#include "game/core/GameOption.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/core/Stagetable.h"
#include "game/tools/AutoPlayer.h"
#include "game/ui/LevelUI.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace scenetest {

// A level row on a slow outer wheel with no inner ring, so every target comes past the gun
// in a few seconds; `bullets` is what the row hands out when its level starts (the bonus 2
// comes on top).
inline DataClass::Stagetable row(const std::string& target, int bullets) {
  DataClass::Stagetable r;
  r.ID = 1;
  r.name = "test";
  r.spinRateAndOritation = "0.3,0.3,3,3|0.3,0.3,3,3";
  r.target = target;
  r.originalBullet = bullets;
  r.getBullet = bullets;
  r.box = "prop,60;gun,20;gun,20";
  r.gunRate = "win94,25;kar98,15;awm,5;shotgun,20;m16,10;thomson,20;gatling,5";
  return r;
}

// The whole game as the app runs it headless: the real scenes "Main" and "Menu", the real
// templates and tables, a preference store on a fresh folder, a seeded generator and a
// 540 x 960 offscreen screen. Tests drive it the way a player does: they press buttons by
// name and touch the playfield when the gun is lined up.
class GameFlow : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  GameFlow() : store_(testsupport::freshDataDir(dir())) {
    engine_.setPrefs(&store_);
    GameOption::Publish();  // as the app does once its store is open
    testsupport::openScreen(engine_, kWidth, kHeight);
  }
  // The renderer closes with the engine, after the widgets that drew with it are gone.
  ~GameFlow() override {
    engine_.setPrefs(nullptr);
    // The store writes level-start snapshots on a thread of its own: let it finish first.
    store_.flush();
    std::filesystem::remove_all(dir());
  }

  static std::filesystem::path dir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return testsupport::processTempPath("wheelshot_scene_" + std::string(info->test_suite_name()) +
                                        "_" + info->name());
  }

  eng::Engine& engine() { return engine_; }
  eng::PreferenceStore& prefs() { return store_; }
  GameInstance* state() { return GameInstance::instance.get(); }
  GameRule* rule() {
    eng::GameObject* o = engine_.find("GameRule");
    return o ? o->getComponent<GameRule>() : nullptr;
  }
  PlayController* player() {
    eng::GameObject* o = engine_.find("PlayController");
    return o ? o->getComponent<PlayController>() : nullptr;
  }

  void openMain() {
    engine_.loadSceneNow("Main");
    engine_.tick();
  }

  // Ticks until `done` holds; false when `maxTicks` went by first.
  bool tickUntil(const std::function<bool()>& done, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
      if (done()) return true;
      engine_.tick();
    }
    return done();
  }

  bool isActive(const std::string& name) { return engine_.find(name) != nullptr; }

  // Waits for the named control to show, then clicks it.
  bool press(const std::string& name, int maxTicks = 1200) {
    if (!tickUntil([&] { return isActive(name); }, maxTicks)) return false;
    const bool pressed = eng::ScriptRunner::press(engine_, name);
    engine_.tick();
    return pressed;
  }

  // The back key as SDL delivers it from a keyboard (Android's back key arrives as AC_BACK),
  // and the tick that handles it.
  void pressBack(SDL_Keycode key = SDLK_ESCAPE) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = key;
    engine_.system<eng::Input>()->handleSdlEvent(ev);
    engine_.tick();
  }

  bool playing() {
    GameRule* r = rule();
    PlayController* p = player();
    return r && p && r->isGameing && p->_gameStatus == GameStatus::Playing;
  }

  // The first game's "Tap to shoot" hint is up.
  bool hintShown() {
    LevelUI* ui = engine_.findObjectOfType<LevelUI>();
    return ui && ui->FirstHint && ui->FirstHint->activeSelf();
  }

  // Plays through the screens between levels (the first level's intro, the next-level
  // screen) until a level with targets takes touches.
  bool enterPlay(int maxTicks = 3000) {
    static const char* const kScreens[] = {"GameStart", "NextLevel"};
    return tickUntil(
        [&] {
          if (playing() && rule()->BottleNum > 0) return true;
          for (const char* name : kScreens) {
            if (isActive(name)) eng::ScriptRunner::press(engine_, name);
          }
          return false;
        },
        maxTicks);
  }

  bool bulletsInFlight() { return !engine_.findObjectsWithTag("Bullet").empty(); }

  // A finger tap on the middle of the playfield, below the wheel and away from the HUD.
  void tapPlayfield() {
    auto* input = engine_.system<eng::Input>();
    input->queueTap(engine_.time().frameCount + 1, input->toPixels({0.5f, 0.62f}));
  }

  // Waits until the gun lines up with what `wanted` accepts, fires once and waits for the
  // bullet to end. False when the shot never lined up.
  bool shootWhen(const std::function<bool(const eng::GameObject*)>& wanted, int maxTicks = 6000) {
    if (!tickUntil(
            [&] { return playing() && !bulletsInFlight() && wanted(AutoPlayer::FirstInLine()); },
            maxTicks)) {
      return false;
    }
    tapPlayfield();
    engine_.tick();
    engine_.tick();
    return tickUntil([&] { return !bulletsInFlight(); }, 600);
  }
  // A target squarely in line: the bullet's path and both its edges meet the same one, so the
  // wheel's turn during the bullet's flight cannot take it past.
  bool shootTarget() {
    return shootWhen([](const eng::GameObject*) { return AutoPlayer::TargetInLine(); });
  }
  // The disc itself (no target in the way).
  bool shootDisc() {
    return shootWhen([](const eng::GameObject* o) { return o && o->name == "Roulette"; });
  }

 private:
  eng::PreferenceStore store_;
  testsupport::HeadlessEngine engine_;
};

}  // namespace scenetest
