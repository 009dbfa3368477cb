#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/ScriptRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"
#include "game/core/GameInstance.h"
#include "game/core/GameOption.h"
#include "game/services/GameSound.h"
#include "game/ui/MainUI.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace menutest {

// The menu scene "Main" as the app opens it, headless on a 540 x 960 screen, with a preference
// store of its own on a fresh file. The game scene "Menu" is a stand-in from the fixtures, so a
// start can be followed through the scene change.
class MenuFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  MenuFixture()
      : dir_(testsupport::processTempPath(
            "menu_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
        store_(prepare(dir_)) {
    engine_.setPrefs(&store_);
    GameOption::Publish();  // as the app does once its store is open
    engine_.resources().addRoot(TEST_FIXTURES, true);
    engine_.system<eng::RenderSystem>()->setScreenSize(kWidth, kHeight);
    engine_.system<eng::Input>()->setScreenSize(kWidth, kHeight);
    // Effects then stay "playing" until looked at, whatever the machine's speed.
    if (auto* audio = engine_.system<eng::AudioSystem>()) audio->setPaused(true);
  }
  ~MenuFixture() override {
    engine_.setPrefs(nullptr);
    // The store writes level-start snapshots on a thread of its own: let it finish first.
    store_.flush();
    std::filesystem::remove_all(dir_);
  }

  static std::filesystem::path prepare(const std::filesystem::path& dir) {
    return testsupport::freshDataDir(dir);
  }

  struct InstalledEngine : testsupport::HeadlessEngine {
    InstalledEngine() : HeadlessEngine(2024) {}
  };

  // Loads the menu and runs its first tick (every start-up done).
  void openMenu() {
    engine_.loadSceneNow("Main");
    engine_.tick();
  }
  // The menu again, as the game's way back to it does.
  void reopenMenu() {
    engine_.loadScene("Main");
    engine_.tick();
    engine_.tick();
  }

  bool press(const std::string& name) { return eng::ScriptRunner::press(engine_, name); }
  eng::GameObject* shown(const std::string& name) { return engine_.find(name); }
  MainUI* menu() { return engine_.findObjectOfType<MainUI>(); }
  GameInstance* state() { return GameInstance::instance.get(); }
  GameSound* sound() { return GameSound::Instance.get(); }
  int stored(const std::string& key) { return store_.getInt(key, -99); }

  std::filesystem::path dir_;
  eng::PreferenceStore store_;
  InstalledEngine engine_;
};

}  // namespace menutest
