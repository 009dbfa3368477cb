#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameTypes.h"
#include "game/core/GameOption.h"
#include "game/core/events/GameEvents.h"
#include "game/weapons/BullShellControl.h"
#include "game/weapons/Bullet.h"
#include "tests/support/EventCounter.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace weaponstest {

using testsupport::EventCounter;

// An engine with every module, seeded, at 120 ticks a second, with a preference store on a
// fresh file and this folder's fixtures as an extra asset root.
class WeaponsFixture : public ::testing::Test {
 protected:
  WeaponsFixture()
      : dir_(testsupport::processTempPath(
            "weapons_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
        store_(prepare(dir_)) {
    engine_.setPrefs(&store_);
    GameOption::Publish();  // as the app does once its store is open
    // First, so that the bare test HUD stands in for the game's own.
    engine_.resources().addRoot(TEST_FIXTURES, true);
  }
  ~WeaponsFixture() override {
    engine_.setPrefs(nullptr);
    // The store writes level-start snapshots on a thread of its own: let it finish first.
    store_.flush();
    std::filesystem::remove_all(dir_);
  }

  static std::filesystem::path prepare(const std::filesystem::path& dir) {
    return testsupport::freshDataDir(dir);
  }

  struct InstalledEngine : testsupport::HeadlessEngine {
    InstalledEngine() : HeadlessEngine(77) {}
  };

  template <class T>
  std::vector<T*> live() const {
    std::vector<T*> out;
    for (T* c : engine_.findObjectsOfType<T>()) {
      if (!c->gameObject().isDestroyQueued()) out.push_back(c);
    }
    return out;
  }
  std::vector<Bullet*> bullets() const { return live<Bullet>(); }
  std::vector<BullShellControl*> shells() const { return live<BullShellControl>(); }

  std::filesystem::path dir_;
  eng::PreferenceStore store_;
  InstalledEngine engine_;
};

}  // namespace weaponstest
