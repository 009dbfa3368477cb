// The game is felt in the hand where a player expects it, and only while the vibrate switch of
// the settings panel is on. Off a phone the bridge logs each vibration at debug level and the
// event log has a "haptic" line per vibration: that is what these tests read.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "game/core/DateManager.h"
#include "game/core/GameOption.h"
#include "game/services/EventLog.h"
#include "game/ui/LevelUI.h"

namespace scenetest {
namespace {

class Haptics : public GameFlow {
 protected:
  Haptics() : events_(dir().string() + ".events") { EXPECT_TRUE(EventLog::Open(events_)); }
  ~Haptics() override {
    EventLog::Close();
    std::filesystem::remove(events_);
  }

  // "kind:ms" of every haptic line so far.
  std::vector<std::string> felt() {
    std::vector<std::string> out;
    std::ifstream in(events_);
    std::string line;
    while (std::getline(in, line)) {
      const auto j = nlohmann::json::parse(line);
      if (j["event"] == "haptic") {
        out.push_back(j["kind"].get<std::string>() + ":" + std::to_string(j["ms"].get<int>()));
      }
    }
    return out;
  }

  void startNewGame() {
    openMain();
    ASSERT_TRUE(press("StartGame"));
    ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
    ASSERT_TRUE(enterPlay());
  }
  // The fifth level's one bottle is shot, and the special level after it, a happy one whose
  // one thrown bottle and falling object are let go, plays to its result; the haptic lines
  // from the special level's start.
  std::vector<std::string> feltThroughASpecialLevel() {
    openMain();
    DateManager tables;
    tables.stagetables = std::vector<DataClass::Stagetable>(7, row("1,1", 8));
    DataClass::Specialstagetable happy;
    happy.type = 0;
    happy.target = "1,1";
    happy.power = "3,5;9,11";
    tables.specialstables = {happy};
    state()->date = tables;
    state()->Level = 3;  // a continued game: level index 4 comes next
    state()->isContinueGame = true;
    engine().loadScene("Menu");
    EXPECT_TRUE(tickUntil([&] { return rule() != nullptr; }, 10));
    EXPECT_TRUE(enterPlay());
    EXPECT_TRUE(shootTarget());
    EXPECT_TRUE(rule()->isSpaiclLevel);
    const std::size_t before = felt().size();
    EXPECT_TRUE(tickUntil([&] { return isActive("SpecialScorePanel"); }, 6000))
        << "the special level never ended";
    const std::vector<std::string> all = felt();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
  void loseLevel() {
    while (rule()->isGameing) ASSERT_TRUE(shootDisc());
    ASSERT_TRUE(tickUntil([&] { return isActive("GameOver"); }, 600));
  }

  std::filesystem::path events_;
};

TEST_F(Haptics, ABreakTapsTheHandABossBreakHitsHardAndALostLevelWarns) {
  eng::LogCapture log;
  eng::Log::setDebug(true);
  ASSERT_NO_FATAL_FAILURE(startNewGame());
  ASSERT_TRUE(shootTarget());
  EXPECT_EQ(felt(), (std::vector<std::string>{"ImpactLight:50"}));
  EXPECT_TRUE(log.contains(eng::LogLevel::Debug, "vibrate 50 ms"));
  eng::Log::setDebug(false);

  // The same level as a boss row.
  rule()->date.stagetables.at(static_cast<std::size_t>(state()->Level)).type = 1;
  ASSERT_TRUE(shootTarget());
  EXPECT_EQ(felt().back(), "ImpactHeavy:300");

  ASSERT_NO_FATAL_FAILURE(loseLevel());
  // The first game over of a game offers to go on: a warning, not yet a failure.
  EXPECT_EQ(felt().back(), "Warning:200");
}

TEST_F(Haptics, AGameOverWithNoWayOnFails) {
  ASSERT_NO_FATAL_FAILURE(startNewGame());
  state()->canRelive = false;
  ASSERT_NO_FATAL_FAILURE(loseLevel());
  EXPECT_EQ(felt().back(), "Failure:400");
}

TEST_F(Haptics, TheVibrateSwitchOffMeansNoneAtAllAndIsStored) {
  ASSERT_NO_FATAL_FAILURE(startNewGame());
  ASSERT_TRUE(press("ShowSetting"));
  ASSERT_TRUE(press("ChangeVibrate"));
  ASSERT_TRUE(press("MissSetting"));
  EXPECT_FALSE(GameOption::Vibrate());
  EXPECT_EQ(prefs().getInt(GameOption::Prefs_Key_Vibrate, -1), 0);

  ASSERT_TRUE(shootTarget());
  ASSERT_NO_FATAL_FAILURE(loseLevel());
  EXPECT_TRUE(felt().empty()) << felt().front();

  // On again: the switch answers with a tick in the hand.
  engine().findObjectOfType<LevelUI>()->ShowSetting();
  ASSERT_TRUE(press("ChangeVibrate"));
  EXPECT_TRUE(GameOption::Vibrate());
  EXPECT_EQ(felt(), (std::vector<std::string>{"SelectionChange:75"}));
}

TEST_F(Haptics, ASpecialLevelsResultIsASuccessInTheHand) {
  const std::vector<std::string> special = feltThroughASpecialLevel();
  ASSERT_FALSE(special.empty());
  EXPECT_EQ(special.back(), "Success:200");
  EXPECT_EQ(std::count(special.begin(), special.end(), "Success:200"), 1) << "once per result";
}

TEST_F(Haptics, ASpecialLevelsResultIsNotFeltWithTheSwitchOff) {
  GameOption::Vibrate(false);
  const std::vector<std::string> special = feltThroughASpecialLevel();
  EXPECT_TRUE(special.empty()) << special.front();
}

}  // namespace
}  // namespace scenetest
