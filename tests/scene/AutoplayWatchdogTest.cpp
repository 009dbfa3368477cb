// The autoplayer's watchdog in play: a level that can no longer end stops the run with a line
// that says so and a failing exit code, instead of playing on for good.
#include <gtest/gtest.h>

#include <string>

#include "GameFlowFixture.h"
#include "game/tools/AutoPlayer.h"

namespace scenetest {
namespace {

class AutoplayWatchdog : public GameFlow {};

TEST_F(AutoplayWatchdog, ALevelThatCannotEndStopsTheRunWithExitCodeOne) {
  openMain();
  eng::GameObject* object = engine().createObject("AutoPlayer");
  auto* autoPlayer = object->addComponent<AutoPlayer>();
  autoPlayer->stallLimit = 120 * 5;
  engine().setDontDestroyOnLoad(object);
  ASSERT_TRUE(tickUntil([&] { return playing() && rule()->BottleNum > 0; }, 3000));
  // One target more in the count than on the wheel: when the real ones are broken the level
  // waits for one that is not there.
  ++rule()->BottleNum;

  testing::internal::CaptureStdout();
  const bool stopped = tickUntil([&] { return engine().quitRequested(); }, 120 * 60);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(stopped) << out;
  EXPECT_EQ(engine().exitCode(), 1);
  EXPECT_EQ(AutoPlayer::StopCode(), 1) << "what the process exits with";
  EXPECT_NE(out.find("stopped: level 1 made no progress for 5 s (bullets "), std::string::npos)
      << out;
  EXPECT_NE(out.find(", targets 1)"), std::string::npos) << out;
  EXPECT_EQ(rule()->BottleNum, 1) << "every real target was broken first";
  EXPECT_TRUE(rule()->isGameing);
}

}  // namespace
}  // namespace scenetest
