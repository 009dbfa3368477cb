// The game is felt in the hand where a player expects it, and only while the vibrate switch of
// the settings panel is on. Off a phone the bridge logs each vibration at debug level and the
// event log has a "haptic" line per vibration: that is what these tests read.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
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

}  // namespace
}  // namespace scenetest
