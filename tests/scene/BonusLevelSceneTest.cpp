// The special levels played in the real game scene with real bullets: the fifth level is won,
// the special level's intro and screen play, and the test fires as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "engine/app/ScriptRunner.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/MissEvent.h"
#include "game/ui/LevelUI.h"
#include "game/weapons/GunBase.h"
#include "game/wheel/BowiControl.h"
#include "game/wheel/DoubleGunTarget.h"
#include "game/wheel/Roulette.h"
#include "tests/support/EventCounter.h"

namespace scenetest {
namespace {

DataClass::Stagetable stage(const std::string& target) {
  DataClass::Stagetable r;
  r.ID = 1;
  r.name = "test";
  r.spinRateAndOritation = "0.3,0.3,3,3|0.3,0.3,3,3";
  r.target = target;
  r.originalBullet = 8;
  r.getBullet = 8;
  r.box = "prop,60;gun,20;gun,20";
  r.gunRate = "win94,25;kar98,15;awm,5;shotgun,20;m16,10;thomson,20;gatling,5";
  return r;
}

class SpecialLevelScene : public GameFlow {
 protected:
  // The fifth level (one bottle) is won and the special level of `special` starts after its
  // intro; returns once it takes touches.
  void reachSpecialLevel(const DataClass::Specialstagetable& special) {
    openMain();
    ASSERT_NE(state(), nullptr);
    DateManager tables;
    tables.stagetables = std::vector<DataClass::Stagetable>(7, stage("1,1"));
    tables.specialstables = {special};
    state()->date = tables;
    state()->Level = 3;  // a continued game: level index 4 comes next
    state()->isContinueGame = true;
    engine().loadScene("Menu");
    ASSERT_TRUE(tickUntil([&] { return rule() != nullptr; }, 10));
    ASSERT_TRUE(enterPlay());
    ASSERT_EQ(state()->Level, 4);
    ASSERT_TRUE(shootTarget());
    ASSERT_TRUE(rule()->isSpaiclLevel);
    ASSERT_TRUE(tickUntil([&] { return playing() && wheel()->HappyLevel; }, 1200))
        << "the special level never started";
  }

  Roulette* wheel() { return rule()->roulette.get(); }
  LevelUI* ui() { return dynamic_cast<LevelUI*>(rule()->hud()); }
  bool resultShown() { return isActive("SpecialScorePanel"); }

  // A thrown bottle that a bullet fired now would meet over the gun: the bullet (100 units a
  // second) takes a moment to climb to it, and the bottle flies on meanwhile.
  bool bottleAhead() {
    const GunBase* gun = player()->gunShoot.get();
    if (!gun) return false;
    const glm::vec3 muzzle = gun->transform().position();
    for (eng::Transform* child : wheel()->transform().children()) {
      const auto* body = child->gameObject().getComponent<eng::Rigidbody2D>();
      if (!body) continue;
      const glm::vec3 at = child->position();
      const float t = (at.y - muzzle.y) / 100.0f + 2.0f / 120.0f;
      const float x = at.x + body->velocity().x * t;
      if (at.y > -3.0f && std::abs(x - muzzle.x) < 0.12f) return true;
    }
    return false;
  }
};

TEST_F(SpecialLevelScene, HappyBottlesAreHitOrMissedAndTheFallingObjectIsKeptUp) {
  DataClass::Specialstagetable happy;
  happy.type = 0;
  happy.target = "1,2";
  happy.power = "3,5;9,11";
  reachSpecialLevel(happy);
  EXPECT_EQ(rule()->SpecialBullnum, 120);
  EXPECT_EQ(rule()->BottleNum, 3) << "two bottles and the falling object";

  // The first bottle is shot, with the lead a player gives a bottle in flight.
  ASSERT_TRUE(tickUntil(
      [&] {
        if (wheel()->bottleNum > 1) return true;
        if (!bulletsInFlight() && bottleAhead()) {
          tapPlayfield();
          engine().runTicks(2);
        }
        return false;
      },
      1200));
  ASSERT_EQ(rule()->SpecialBottleNum, 1) << "the first bottle got away";
  EXPECT_EQ(rule()->MissBottleNum, 0);

  // The second falls away unhit: a miss mark.
  ASSERT_TRUE(tickUntil([&] { return rule()->MissBottleNum == 1; }, 1200));
  EXPECT_EQ(ui()->MissOne->sprite, "Sprites/Happy/fun_icon_miss02");
  EXPECT_EQ(ui()->MissTwo->sprite, "Sprites/Happy/fun_icon_miss01");

  // Then the falling object comes, and two hits knock it up.
  ASSERT_TRUE(tickUntil([&] { return engine().findObjectOfType<BowiControl>() != nullptr; }, 240));
  const int before = rule()->BeforeBowiNum;
  EXPECT_EQ(before, rule()->SpecialBullnum) << "the bullets left when it came";
  ASSERT_TRUE(tickUntil([&] { return engine().findObjectOfType<BowiControl>()->startDown; }, 240));
  engine().runTicks(2);
  EXPECT_TRUE(isActive("TimerGroup")) << "its place reached, the timer shows and runs";
  EXPECT_TRUE(isActive("HappySlider"));
  EXPECT_FALSE(isActive("CrazySlider"));
  for (int hit = 1; hit <= 2; ++hit) {
    const float y = engine().findObjectOfType<BowiControl>()->transform().position().y;
    ASSERT_TRUE(shootWhen([](const eng::GameObject* o) { return o && o->name == "Bowi"; }, 600));
    ASSERT_EQ(rule()->SpecialBowiNum, hit);
    const BowiControl* bowi = engine().findObjectOfType<BowiControl>();
    ASSERT_NE(bowi, nullptr);
    EXPECT_GT(bowi->transform().position().y, y - 0.5f) << "knocked up, not falling on";
  }
  EXPECT_EQ(rule()->SpecialScord, 10 * (2 * 2 + 1)) << "10 a point: one break, two bumps";

  // Unhit it falls out of view or the timer ends it; the result follows.
  ASSERT_TRUE(tickUntil([&] { return resultShown(); }, 2400));
  const int bullets = std::max(0, before - 40);
  EXPECT_EQ(rule()->SpecialScord, 1 * 20 + (2 + bullets) * 10);
  EXPECT_EQ(ui()->SpecialBottleSecord->text, "20");
  EXPECT_EQ(ui()->SpecialBowiSecord->text, "20");
}

// A double-gun row whose targets take three hits (35 / 10, rounded down) and cycle through
// target kinds 1 and 2.
DataClass::Specialstagetable threeHitDoubleGunRow() {
  DataClass::Specialstagetable doubleGun;
  doubleGun.type = 2;
  doubleGun.hittedItem = "0,1,2";
  doubleGun.healthy = 35;
  doubleGun.weaponCoefficient = 10;
  return doubleGun;
}

TEST_F(SpecialLevelScene, ADoubleGunTargetOfThreeHitsIsWorthFortyBeforeItBreaks) {
  reachSpecialLevel(threeHitDoubleGunRow());
  ASSERT_TRUE(state()->isDoubleGunGame);
  ASSERT_TRUE(player()->LeftgunShoot && player()->RightgunShoot);
  EXPECT_TRUE(isActive("LeftShoot"));
  EXPECT_TRUE(isActive("RightShoot"));

  ASSERT_TRUE(
      tickUntil([&] { return engine().findObjectOfType<DoubleGunTarget>() != nullptr; }, 240));
  const DoubleGunTarget* target = engine().findObjectOfType<DoubleGunTarget>();
  EXPECT_EQ(target->gameObject().name, "Target 1");
  EXPECT_EQ(target->life, 3) << "healthy / weaponCoefficient, truncated";
  EXPECT_EQ(target->hitLife, 10);
  EXPECT_EQ(player()->LeftgunShoot->Target.get(), &target->gameObject());
  EXPECT_EQ(player()->RightgunShoot->Target.get(), &target->gameObject());
  engine().tick();
  EXPECT_EQ(rule()->SpecialScord, 10) << "its arrival is worth 10";
  ASSERT_TRUE(tickUntil([&] { return target->isVisable; }, 240));

  // Touching the playfield fires nothing in this level; the buttons fire the two guns.
  tapPlayfield();
  engine().runTicks(3);
  EXPECT_FALSE(bulletsInFlight());

  const int worth = target->SpecialScord;
  const eng::Ref<DoubleGunTarget> ref(const_cast<DoubleGunTarget*>(target));
  int pressed = 0;
  ASSERT_TRUE(tickUntil(
      [&] {
        if (!ref || ref->hitTimes <= 0) return true;
        if (!bulletsInFlight()) {
          eng::ScriptRunner::press(engine(), pressed++ % 2 == 0 ? "LeftShoot" : "RightShoot");
        }
        return false;
      },
      2400));
  EXPECT_EQ(rule()->SpecialScord, 40) << "10 when created and 10 a hit";
  EXPECT_GE(pressed, 3);
  ASSERT_TRUE(tickUntil([&] { return !ref; }, 600)) << "it explodes after its last hit";
  EXPECT_EQ(rule()->SpecialBottleNum, 1);
  EXPECT_EQ(rule()->SpecialTagScord, worth);
  // The next one comes half a second later, the kind after the first.
  ASSERT_TRUE(
      tickUntil([&] { return engine().findObjectOfType<DoubleGunTarget>() != nullptr; }, 240));
  EXPECT_EQ(engine().findObjectOfType<DoubleGunTarget>()->gameObject().name, "Target 2");
}

// A bullet the camera never saw never leaves its view either: a double gun whose muzzle has
// come to lie below the screen fires bullets that must still end once they are off the
// playfield, or every later shot that waits for the bullets in flight waits for good.
TEST_F(SpecialLevelScene, DoubleGunBulletsFiredFromBelowTheScreenEnd) {
  reachSpecialLevel(threeHitDoubleGunRow());
  ASSERT_TRUE(
      tickUntil([&] { return engine().findObjectOfType<DoubleGunTarget>() != nullptr; }, 240));
  GunBase* left = player()->LeftgunShoot.get();
  GunBase* right = player()->RightgunShoot.get();
  ASSERT_TRUE(left && right);

  testsupport::EventCounter misses{Events::MissEvent::TYPE};
  struct Shot {
    const char* name;
    glm::vec2 gun;  // where the gun stands, the view's bottom edge being at -11
    glm::vec2 aim;  // toward this point, relative to the gun
  };
  const Shot shots[] = {{"straight down", {-2.6f, -12.5f}, {0.0f, -10.0f}},
                        {"down and out", {2.6f, -12.5f}, {8.0f, -6.0f}},
                        {"down and across", {3.2f, -11.7f}, {-5.0f, -8.6f}},
                        {"out past a side", {6.5f, -12.0f}, {10.0f, 0.5f}}};
  eng::GameObject& aimAt = *engine().createObject("AimAt");
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    for (GunBase* gun : {left, right}) {
      gun->transform().setPosition({shot.gun.x, shot.gun.y, 0.0f});
      aimAt.transform().setPosition({shot.gun.x + shot.aim.x, shot.gun.y + shot.aim.y, 0.0f});
      gun->Target = &aimAt;
      engine().tick();
      gun->Shoot();
      ASSERT_TRUE(bulletsInFlight());
      EXPECT_TRUE(tickUntil([&] { return !bulletsInFlight(); }, 120))
          << "a bullet flies on below the playfield";
    }
  }
  EXPECT_EQ(misses.count, 0) << "leaving the playfield is no miss, as leaving the view is not";
}

}  // namespace
}  // namespace scenetest
