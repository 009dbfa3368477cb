#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameTypes.h"
#include "game/core/GameOption.h"
#include "tests/support/TempDir.h"

namespace progresstest {

// An engine with a preference store of its own on a fresh temporary file.
class ProgressFixture : public ::testing::Test {
 protected:
  ProgressFixture()
      : dir_(testsupport::processTempPath(
            "progress_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
        store_(prepare(dir_)) {
    registerGameTypes();
    engine_.setPrefs(&store_);
    GameOption::Publish();  // as the app does once its store is open
  }
  ~ProgressFixture() override {
    engine_.setPrefs(nullptr);
    // The store writes level-start snapshots on a thread of its own: let it finish first.
    store_.flush();
    std::filesystem::remove_all(dir_);
  }

  static std::filesystem::path prepare(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return eng::PreferenceStore::fileIn(dir);
  }

  std::filesystem::path dir_;
  eng::PreferenceStore store_;
  eng::Engine engine_;
};

}  // namespace progresstest
