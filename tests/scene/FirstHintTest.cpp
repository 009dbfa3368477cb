// The first game shows where to touch: a hand pointing at the wheel with "Tap to shoot" until
// the first shot, then never again; the settings panel can bring it back.
#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "game/core/GameOption.h"
#include "game/ui/LevelUI.h"

namespace scenetest {
namespace {

class FirstHint : public GameFlow {
 protected:
  void startNewGame() {
    openMain();
    ASSERT_TRUE(press("StartGame"));
    ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
    ASSERT_TRUE(enterPlay());
  }
};

TEST_F(FirstHint, ShowsUntilTheFirstShotOfTheFirstGameThenNeverAgain) {
  ASSERT_NO_FATAL_FAILURE(startNewGame());
  EXPECT_TRUE(hintShown());
  // Touches go through the hint to the playfield.
  ASSERT_TRUE(shootDisc());
  EXPECT_FALSE(hintShown());
  EXPECT_EQ(eng::PreferenceStore(prefs().path()).getInt(GameOption::Prefs_Key_TapHint, -1), 0);

  // A later game, from the menu again.
  state()->BackToMain();
  engine().tick();
  ASSERT_NO_FATAL_FAILURE(startNewGame());
  EXPECT_FALSE(hintShown());

  // The settings panel shows it again, until the next shot.
  ASSERT_TRUE(press("ShowSetting"));
  ASSERT_TRUE(press("ShowFirstHint"));
  ASSERT_TRUE(press("MissSetting"));
  EXPECT_TRUE(hintShown());
  ASSERT_TRUE(shootDisc());
  EXPECT_FALSE(hintShown());
}

// The first level cleared without a shot, by the bomb: the hint goes with the level and does
// not stand over the next-level screen or the next level; the player has still not shot, so a
// later game's first level shows it again.
TEST_F(FirstHint, GoesWhenItsLevelEndsWithoutAShot) {
  openMain();
  state()->date.stagetables = {row("1,2", 5), row("1,8", 5), row("1,8", 5)};
  ASSERT_TRUE(press("StartGame"));
  ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
  ASSERT_TRUE(enterPlay());
  ASSERT_TRUE(hintShown());
  ASSERT_TRUE(press("UseBoom"));
  ASSERT_TRUE(tickUntil([&] { return isActive("NextLevel"); }, 1200)) << "the bomb clears it";
  EXPECT_FALSE(hintShown()) << "over the next-level screen";
  ASSERT_TRUE(enterPlay());
  EXPECT_EQ(state()->Level, 1);
  EXPECT_FALSE(hintShown()) << "in the second level";
  EXPECT_TRUE(GameOption::TapHint()) << "no shot was fired yet";

  state()->BackToMain();
  engine().tick();
  ASSERT_NO_FATAL_FAILURE(startNewGame());
  EXPECT_TRUE(hintShown());
}

}  // namespace
}  // namespace scenetest
