#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameInstance.h"
#include "game/core/GameOption.h"
#include "game/core/GameRule.h"
#include "game/ui/LevelUI.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace hudtest {

// The game scene with its HUD, as "HudTest" lays it out (the level scene plus the game state
// and the bridge the menu would have brought along), headless on a 540 x 960 screen with a
// renderer, so that what the HUD draws can be read back.
class HudFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  HudFixture() : store_(testsupport::freshDataDir(dir())) {
    engine_.setPrefs(&store_);
    GameOption::Publish();  // as the app does once its store is open
    testsupport::openScreen(engine_, kWidth, kHeight);
  }
  // The renderer closes with the engine, after the widgets that drew with it are gone.
  ~HudFixture() override {
    engine_.setPrefs(nullptr);
    // The store writes level-start snapshots on a thread of its own: let it finish first.
    store_.flush();
    std::filesystem::remove_all(dir());
  }

  static std::filesystem::path dir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return testsupport::processTempPath("wheelshot_hud_" + std::string(info->test_suite_name()) +
                                        "_" + info->name());
  }

  // Builds the scene and runs until the HUD has started (the first-level intro is on).
  void open() {
    engine_.loadSceneNow("HudTest");
    engine_.tick();
    engine_.tick();
    rules = engine_.find("GameRule")->getComponent<GameRule>();
    ASSERT_NE(rules, nullptr);
    ui = dynamic_cast<LevelUI*>(rules->hud());
    ASSERT_NE(ui, nullptr);
    state = GameInstance::instance.get();
    ASSERT_NE(state, nullptr);
  }

  // Past the first-level intro: the level is set up and the play HUD is shown.
  void play() {
    ui->GameStart();
    engine_.tick();
  }

  // Seconds of game time, in whole ticks.
  void wait(float seconds) { engine_.runTicks(static_cast<int>(seconds * 120.0f + 0.5f)); }

  bool press(const std::string& name) { return eng::ScriptRunner::press(engine_, name); }
  bool shown(const eng::GameObject* o) { return o && o->activeInHierarchy(); }
  template <class T>
  bool shown(const eng::Ref<T>& ref) {
    if constexpr (std::is_same_v<T, eng::GameObject>) {
      return shown(ref.get());
    } else {
      return ref && shown(&ref->gameObject());
    }
  }
  eng::Animator& animator() { return *ui->animator; }
  std::string text(const eng::Ref<eng::Text>& t) { return t ? t->text : "<unlinked>"; }

  eng::PreferenceStore store_;
  testsupport::HeadlessEngine engine_;
  GameRule* rules = nullptr;
  LevelUI* ui = nullptr;
  GameInstance* state = nullptr;
};

}  // namespace hudtest
