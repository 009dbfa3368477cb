// The first level's intro and the next-level screen go away by themselves after a few seconds.
// A player who read the screen and reached for its button meant the button: a touch where the
// button stood, in the moment after it went, is swallowed and never a shot. A touch there a
// little later is a shot as anywhere on the playfield.
#include <gtest/gtest.h>

#include <string>

#include "GameFlowFixture.h"
#include "engine/ui/UiRect.h"
#include "game/ui/LevelUI.h"
#include "tests/support/EventCounter.h"

namespace scenetest {
namespace {

class ScreenEndTouch : public GameFlow {
 protected:
  // Waits for the screen's control to show and to go away by itself, and returns where it
  // stood (screen pixels, as touches).
  eng::UiRectArea untilGoneByItself(const std::string& control) {
    EXPECT_TRUE(tickUntil([&] { return isActive(control); }, 1200)) << control;
    eng::UiRectArea area;
    // The button grows in and pulses: where it stood is where it was last drawn.
    EXPECT_TRUE(tickUntil(
        [&] {
          eng::GameObject* o = engine().find(control);
          if (!o) return true;
          area = o->getComponent<eng::UiRect>()->screenRect();
          return false;
        },
        600))
        << control;
    return area;
  }

  // A tap at `at` in the next tick; the shots it fired.
  int tapAt(glm::vec2 at) {
    testsupport::EventCounter shots("GunShootEvent");
    auto* input = engine().system<eng::Input>();
    input->queueTap(engine().time().frameCount + 1, at);
    engine().runTicks(3);
    return shots.count;
  }
};

TEST_F(ScreenEndTouch, ATouchWhereTheControlStoodIsNoShot) {
  openMain();
  state()->date.stagetables = {row("1,1", 7), row("1,8", 7), row("1,8", 7)};
  ASSERT_TRUE(press("StartGame"));
  ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));

  struct Case {
    const char* screen;
    const char* control;
  };
  const Case cases[] = {{"the first level's intro", "GameStart"},
                        {"the next-level screen", "NextLevel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    const eng::UiRectArea where = untilGoneByItself(c.control);
    ASSERT_GT(where.size.x, 0.0f);
    ASSERT_TRUE(tickUntil([&] { return playing() && rule()->BottleNum > 0; }, 60));
    const int bullets = rule()->BullNum;
    EXPECT_EQ(tapAt(where.center()), 0);
    EXPECT_EQ(rule()->BullNum, bullets);
    if (std::string(c.control) == "GameStart") {
      EXPECT_TRUE(hintShown()) << "the hint waits for the first real shot";
    }
    // Half a second after the control went, the same place is the playfield again.
    engine().runTicks(60);
    EXPECT_EQ(tapAt(where.center()), 1);
    ASSERT_TRUE(tickUntil([&] { return !bulletsInFlight(); }, 600));
    // On to the next screen: the one bottle of the first level.
    if (std::string(c.control) == "GameStart") {
      while (rule()->BottleNum > 0 && rule()->BullNum > 0) {
        ASSERT_TRUE(shootTarget());
      }
      ASSERT_EQ(rule()->BottleNum, 0) << "the first level is won";
    }
  }
}

}  // namespace
}  // namespace scenetest
