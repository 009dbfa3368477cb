#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameTypes.h"
#include "game/core/events/GameEvents.h"
#include "game/weapons/BullShellControl.h"
#include "game/weapons/Bullet.h"

namespace weaponstest {

// Counts the events of one kind on the game's bus for as long as it lives.
class EventCounter {
 public:
  explicit EventCounter(std::string type)
      : type_(std::move(type)),
        listener_(Events::EventListener::make(this, "weapons-counter:" + type_,
                                              [this](Events::Event&) { ++count; })) {
    Events::GameEvents::AddListener(type_, listener_);
  }
  ~EventCounter() { Events::GameEvents::RemoveListener(type_, listener_); }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;

  int count = 0;

 private:
  std::string type_;
  Events::EventListener listener_;
};

// An engine with every module, seeded, at 120 ticks a second, with a preference store on a
// fresh file and this folder's fixtures as an extra asset root.
class WeaponsFixture : public ::testing::Test {
 protected:
  WeaponsFixture()
      : dir_(std::filesystem::temp_directory_path() /
             ("weapons_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
        store_(prepare(dir_)) {
    engine_.setPrefs(&store_);
    engine_.resources().addRoot(TEST_FIXTURES);
  }
  ~WeaponsFixture() override {
    engine_.setPrefs(nullptr);
    std::filesystem::remove_all(dir_);
  }

  static std::filesystem::path prepare(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return eng::PreferenceStore::fileIn(dir);
  }

  struct InstalledEngine : eng::Engine {
    InstalledEngine() {
      eng::AppOptions options;
      options.headless = true;
      eng::installAllModules(*this, options);
      registerGameTypes();
      setTargetFrameRate(120);
      random().seed(77);
    }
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
