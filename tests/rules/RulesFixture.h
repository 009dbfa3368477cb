#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameTypes.h"
#include "game/core/GameInstance.h"
#include "game/core/GameOption.h"
#include "game/core/GameRule.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/ui/LevelUI.h"
#include "game/wheel/Roulette.h"
#include "tests/rules/RecordingHud.h"
#include "tests/support/EventCounter.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace rulestest {

// The rules with a rewarded video on demand: Linux never has one, so the offers' rules are
// reached through this seam.
class AdRule : public GameRule {
 public:
  bool adAvailable = false;
  static void reflect(eng::TypeBuilder<AdRule>& t) { t.base<GameRule>(); }

 protected:
  bool RewardVideoAvailable() const override { return adAvailable; }
};

inline DataClass::Stagetable stage(int originalBullet, int getBullet, std::string target = "1,3") {
  DataClass::Stagetable row;
  row.spinRateAndOritation = "1,2,1,2|-2,-1,1,2";
  row.target = std::move(target);
  row.originalBullet = originalBullet;
  row.getBullet = getBullet;
  return row;
}

inline DataClass::Specialstagetable special(int type) {
  DataClass::Specialstagetable row;
  row.type = type;
  row.target = "1,5";
  row.power = "3,6;8,12";
  return row;
}

using testsupport::EventCounter;

// An engine with every module, a preference store on a fresh file and the test HUD canvas.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture()
      : dir_(testsupport::processTempPath(
            "rules_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
        store_(prepare(dir_)) {
    engine_.setPrefs(&store_);
    GameOption::Publish();  // as the app does once its store is open
    // First, so that the stand-in HUD is used rather than the game's own canvas.
    engine_.resources().addRoot(TEST_FIXTURES, true);
  }
  ~EngineFixture() override {
    engine_.setPrefs(nullptr);
    // The store writes level-start snapshots on a thread of its own: let it finish first.
    store_.flush();
    std::filesystem::remove_all(dir_);
  }

  static std::filesystem::path prepare(const std::filesystem::path& dir) {
    return testsupport::freshDataDir(dir);
  }

  struct InstalledEngine : testsupport::HeadlessEngine {
    InstalledEngine() : HeadlessEngine(424242) {
      eng::TypeRegistry::registerType<AdRule>("AdRule");
      eng::TypeRegistry::registerType<RecordingHud>("RecordingHud");
    }
  };

  std::filesystem::path dir_;
  eng::PreferenceStore store_;
  InstalledEngine engine_;
};

// The game scene reduced to what the rules drive: the game state with tables built here, the
// wheel from its template, the rules, and the HUD the rules make at start-up.
class RulesFixture : public EngineFixture {
 protected:
  void makeScene(std::vector<DataClass::Stagetable> stages,
                 std::vector<DataClass::Specialstagetable> specials = {}, int level = 0,
                 int carried = 0) {
    state = engine_.createObject("GameInstance")->addComponent<GameInstance>();
    engine_.tick();  // its start-up loads the shipped tables: replace them with ours
    state->date.stagetables = std::move(stages);
    state->date.specialstables = std::move(specials);
    state->Level = level;
    state->BullNum = carried;
    state->bonusBull = 2;

    wheel = engine_.instantiate("Prefab/Wheel/Roulette")->getComponent<Roulette>();
    rules = engine_.createObject("GameRule")->addComponent<AdRule>();
    rules->roulette = wheel;
    if (!canvas.empty()) rules->canvasPath = canvas;
    engine_.tick();
    if (!canvas.empty()) return;
    ui = dynamic_cast<LevelUI*>(rules->hud());
    ASSERT_NE(ui, nullptr);
  }

  // Every target of the level breaks, one report at a time, as the targets send them.
  void breakTargets(int n) {
    for (int i = 0; i < n; ++i) Events::GameEvents::DispatchEvent(Events::BottleBreakEvent(true));
  }

  // One shot whose bullet scores `score`, reported as the player controller reports hits.
  void hit(int score) {
    rules->Shoot();
    rules->isShootOnBottle();
    rules->AddSecord(score);
  }

  // The HUD template the rules make at start-up; empty for the stand-in canvas.
  std::string canvas;
  GameInstance* state = nullptr;
  Roulette* wheel = nullptr;
  AdRule* rules = nullptr;
  LevelUI* ui = nullptr;
};

// The rules against a HUD that records their calls, with no canvas.
class HudCallsFixture : public RulesFixture {
 protected:
  HudCallsFixture() { canvas = "Prefab/RecordingHud"; }
  RecordingHud& recorded() {
    auto* hud = dynamic_cast<RecordingHud*>(rules->hud());
    if (!hud) throw std::logic_error("the rules made no recording HUD");
    return *hud;
  }
};

}  // namespace rulestest
