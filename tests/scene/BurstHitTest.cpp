// A burst's bullets leave the gun one after another, and each counts on the bottle it meets as
// a shot's bullet would; the shotgun's fan, fired at once, takes one layer off a bottle at most.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "GameFlowFixture.h"
#include "game/ui/LevelUI.h"
#include "game/wheel/Target.h"
#include "tests/support/EventCounter.h"

namespace scenetest {
namespace {

class BurstHit : public GameFlow {
 protected:
  // Layers left on each bottle of the wheels, by object.
  std::map<const eng::GameObject*, int> layers() {
    std::map<const eng::GameObject*, int> out;
    for (const Target* t : engine().findObjectsOfType<Target>()) {
      out[&t->gameObject()] = t->TargetType;
    }
    return out;
  }
};

TEST_F(BurstHit, EachBulletOfABurstCountsAndTheFanCountsOnce) {
  struct Case {
    const char* gun;
    int index;             // in the HUD's gun list
    int mostLayersOffOne;  // the most layers one shot takes off one bottle
    int hits;              // hit reports of the shot
  };
  const Case cases[] = {
      {"M16", 4, 3, 3},
      {"Thomson", 5, 2, 2},
      {"shotgun", 3, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gun);
    openMain();
    // A full ring of five-layer bottles on a wheel that barely turns: every bullet of a burst
    // meets the bottle the first one met.
    DataClass::Stagetable slow = row("4,12", 20);
    slow.spinRateAndOritation = "0.05,0.05,3,3|0.05,0.05,3,3";
    state()->date.stagetables = {slow, slow};
    ASSERT_TRUE(press("StartGame"));
    ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
    ASSERT_TRUE(enterPlay());
    LevelUI* ui = engine().findObjectOfType<LevelUI>();
    ASSERT_NE(ui, nullptr);
    state()->isSpecialGun = true;
    ui->GunType(c.index);
    ASSERT_TRUE(press("SetGun"));

    const auto before = layers();
    testsupport::EventCounter hits("HitTargetEvent");
    const int score = state()->Secord;
    ASSERT_TRUE(shootTarget());
    engine().runTicks(40);  // the burst's last bullet
    ASSERT_TRUE(tickUntil([&] { return !bulletsInFlight(); }, 600));
    const auto after = layers();
    int most = 0;
    for (const auto& [bottle, left] : before) {
      const auto it = after.find(bottle);
      most = std::max(most, left - (it == after.end() ? 0 : it->second));
    }
    EXPECT_EQ(most, c.mostLayersOffOne);
    if (c.hits > 0) {
      EXPECT_EQ(hits.count, c.hits);
      // One combo: the hits are worth 1, 2, 3, ...
      EXPECT_EQ(state()->Secord - score, c.hits * (c.hits + 1) / 2);
    }
    state()->BackToMain();
    engine().tick();
  }
}

}  // namespace
}  // namespace scenetest
