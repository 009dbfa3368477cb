#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GameInstance.h"
#include "game/weapons/HandGun.h"
#include "tests/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

constexpr float kEps = 1e-4f;

float readBack(float degrees) {
  const float a = std::fmod(degrees, 360.0f);
  return a < 0.0f ? a + 360.0f : a;
}

// A hand gun from its template on a holder where the game scene keeps it.
class HandGunTest : public WeaponsFixture {
 protected:
  void SetUp() override {
    holder = engine_.createObject("Gun");
    holder->transform().setLocalPosition({0.0f, -7.0f, 0.0f});
    gunObject = engine_.instantiate("Prefab/gun/handgun", &holder->transform());
    gun = gunObject->getComponent<HandGun>();
    ASSERT_NE(gun, nullptr);
    engine_.tick();
  }

  eng::GameObject* body() const { return gun->gun.get(); }
  glm::vec3 muzzle() const { return gun->bulletFireTransform->transform().position(); }

  eng::GameObject* holder = nullptr;
  eng::GameObject* gunObject = nullptr;
  HandGun* gun = nullptr;
};

TEST_F(HandGunTest, TheTemplateLinksEveryPartOfTheGun) {
  EXPECT_EQ(gun->bulletPrefab, "Prefab/Bullet/Bullet");
  EXPECT_EQ(gun->bulletShellPrefab, "Prefab/Bullet/Shell");
  EXPECT_EQ(gun->GunPath, "Prefab/gun/handgun");
  EXPECT_FLOAT_EQ(gun->fireForce, 50.0f);
  EXPECT_EQ(gun->BullForce, -5);
  ASSERT_TRUE(gun->GunFire);
  ASSERT_TRUE(gun->Laser);
  ASSERT_TRUE(gun->bulletShellTransform);
  ASSERT_NE(body(), nullptr);
  // The laser sight starts hidden, as the template's ShowLaser says.
  EXPECT_FALSE(gun->Laser->activeSelf());
  // The muzzle is above the gun's centre: bullets leave toward the wheel.
  EXPECT_GT(muzzle().y, gunObject->transform().position().y);
}

// One touch's worth: one bullet at the muzzle, with the gun's rotation, pushed along the
// gun's up axis by fireForce, and marked as a volley of itself.
class HandGunAimed : public HandGunTest, public ::testing::WithParamInterface<float> {};

TEST_P(HandGunAimed, OneShotIsOneBulletAlongTheUpAxis) {
  gunObject->transform().setLocalRotation(GetParam());
  const glm::vec3 up = gunObject->transform().up();
  const glm::vec3 from = muzzle();

  gun->Shoot();

  const std::vector<Bullet*> fired = bullets();
  ASSERT_EQ(fired.size(), 1u);
  Bullet* bullet = fired[0];
  eng::Transform& t = bullet->transform();
  EXPECT_NEAR(t.position().x, from.x, kEps);
  EXPECT_NEAR(t.position().y, from.y, kEps);
  EXPECT_NEAR(t.rotation(), GetParam(), kEps);
  auto* rb = bullet->gameObject().getComponent<eng::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  // Momentum is what an impulse gives, whatever the body's mass.
  const glm::vec2 momentum = rb->velocity() * rb->currentMass();
  EXPECT_NEAR(momentum.x, up.x * 50.0f, 1e-3f);
  EXPECT_NEAR(momentum.y, up.y * 50.0f, 1e-3f);

  EXPECT_TRUE(bullet->isLast);
  ASSERT_EQ(bullet->bullets.size(), 1u);
  EXPECT_EQ(bullet->bullets[0].get(), bullet);
  EXPECT_EQ(bullet->type, 0);

  // In flight it keeps to the up axis, at the speed the impulse gave it: the template's mass
  // keeps it under the physics step's speed limit, which would otherwise cut it short.
  const float speed = glm::length(rb->velocity());
  engine_.runTicks(3);
  const glm::vec3 moved = t.position() - from;
  ASSERT_GT(glm::length(moved), 0.1f);
  EXPECT_NEAR(glm::dot(glm::normalize(glm::vec2(moved)), glm::vec2(up)), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::length(rb->velocity()), speed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rotations, HandGunAimed, ::testing::Values(0.0f, 30.0f, -45.0f));

TEST_F(HandGunTest, EveryShotIsAVolleyOfItsOwn) {
  gun->Shoot();
  engine_.tick();
  gun->Shoot();
  const std::vector<Bullet*> fired = bullets();
  ASSERT_EQ(fired.size(), 2u);
  for (Bullet* b : fired) {
    EXPECT_TRUE(b->isLast);
    ASSERT_EQ(b->bullets.size(), 1u);
    EXPECT_EQ(b->bullets[0].get(), b);
  }
}

TEST_F(HandGunTest, AShotFlashesAndThrowsOutAShell) {
  gunObject->transform().setLocalRotation(20.0f);
  eng::ParticleSystem* flash = gun->GunFire.get();
  ASSERT_FALSE(flash->isPlaying());
  const glm::vec3 port = gun->bulletShellTransform->transform().position();

  gun->Shoot();

  EXPECT_TRUE(flash->isPlaying());
  const std::vector<BullShellControl*> out = shells();
  ASSERT_EQ(out.size(), 1u);
  eng::GameObject& shell = out[0]->gameObject();
  EXPECT_NEAR(shell.transform().position().x, port.x, kEps);
  EXPECT_NEAR(shell.transform().position().y, port.y, kEps);
  // A shell leaves unturned, whatever the gun's rotation.
  EXPECT_NEAR(shell.transform().rotation(), 0.0f, kEps);
  auto* rb = shell.getComponent<eng::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  const glm::vec2 momentum = rb->velocity() * rb->currentMass();
  EXPECT_NEAR(momentum.x, -5.0f, 1e-3f);
  const float lift = std::round(momentum.y);
  EXPECT_NEAR(momentum.y, lift, 1e-3f);
  EXPECT_GE(lift, 1.0f);
  EXPECT_LE(lift, 4.0f);
  EXPECT_NEAR(rb->angularVelocity(), 300.0f, 1e-2f);

  engine_.tick();
  EXPECT_GT(flash->particleCount(), 0);
}

TEST_F(HandGunTest, ShellLiftsCoverOneToFour) {
  std::vector<int> seen(5, 0);
  for (int i = 0; i < 60; ++i) {
    gun->Shoot();
    for (BullShellControl* s : shells()) {
      auto* rb = s->gameObject().getComponent<eng::Rigidbody2D>();
      const int lift = static_cast<int>(std::round(rb->velocity().y * rb->currentMass()));
      ASSERT_GE(lift, 1);
      ASSERT_LE(lift, 4);
      ++seen[lift];
      engine_.destroy(&s->gameObject());
    }
    engine_.tick();
  }
  for (int lift = 1; lift <= 4; ++lift) EXPECT_GT(seen[lift], 0) << "lift " << lift;
}

TEST_F(HandGunTest, RecoilKicksTheBodyDownAndBringsItBack) {
  const float rest = body()->transform().position().y;
  auto* tweens = engine_.system<eng::TweenSystem>();
  const int before = tweens->activeCount();

  gun->Shoot();
  EXPECT_TRUE(gun->doAnim);
  float lowest = rest;
  for (int i = 0; i < 3; ++i) {
    engine_.tick();
    lowest = std::min(lowest, body()->transform().position().y);
  }
  // A second shot during the kick fires but starts no second kick.
  gun->Shoot();
  EXPECT_EQ(bullets().size(), 2u);
  EXPECT_EQ(tweens->activeCount(), before + 1);
  for (int i = 0; i < 20; ++i) {
    engine_.tick();
    lowest = std::min(lowest, body()->transform().position().y);
  }
  EXPECT_LT(lowest, rest - 0.25f);
  EXPECT_NEAR(body()->transform().position().y, rest, 1e-5f);
  EXPECT_FALSE(gun->doAnim);
  EXPECT_EQ(tweens->activeCount(), before);

  // Once it is back, the next shot kicks again.
  gun->Shoot();
  EXPECT_TRUE(gun->doAnim);
  EXPECT_EQ(tweens->activeCount(), before + 1);
}

// A gun that turns while it kicks, as the double guns do while they follow their target: after
// many shots the body, and the muzzle on it, still sit where they sat on the gun.
TEST_F(HandGunTest, RecoilOfATurningGunLeavesTheBodyOnTheGun) {
  const glm::vec3 rest = body()->transform().localPosition();
  const glm::vec3 muzzleOnGun = gunObject->transform().inverseTransformPoint(muzzle());
  float angle = 0.0f;
  for (int shot = 0; shot < 12; ++shot) {
    gun->Shoot();
    for (int i = 0; i < 30; ++i) {
      angle += 1.5f;
      gunObject->transform().setRotation(angle);
      engine_.tick();
    }
    ASSERT_FALSE(gun->doAnim);
  }
  const glm::vec3 now = body()->transform().localPosition();
  EXPECT_NEAR(now.x, rest.x, 1e-4f);
  EXPECT_NEAR(now.y, rest.y, 1e-4f);
  const glm::vec3 muzzleNow = gunObject->transform().inverseTransformPoint(muzzle());
  EXPECT_NEAR(muzzleNow.x, muzzleOnGun.x, 1e-3f);
  EXPECT_NEAR(muzzleNow.y, muzzleOnGun.y, 1e-3f);
}

TEST_F(HandGunTest, ABulletTemplateWithoutABodyFailsTheShot) {
  gun->bulletPrefab = "Prefab/Bullet/Shell";
  EXPECT_THROW(gun->Shoot(), eng::ContentError);
  engine_.tick();
  EXPECT_TRUE(shells().empty());
}

// ---- laser sight ----

enum class Switch { ShowLaserLine, isShowLaser, DissMissLaser };

struct LaserCase {
  const char* name;
  bool showLaser;
  std::vector<Switch> calls;
  bool visible;
};

class LaserSwitching : public HandGunTest, public ::testing::WithParamInterface<LaserCase> {};

TEST_P(LaserSwitching, TheSightFollowsTheLastSwitch) {
  const LaserCase& c = GetParam();
  gun->ShowLaser = c.showLaser;
  for (Switch call : c.calls) {
    switch (call) {
      case Switch::ShowLaserLine:
        gun->ShowLaserLine();
        break;
      case Switch::isShowLaser:
        gun->isShowLaser();
        break;
      case Switch::DissMissLaser:
        gun->DissMissLaser();
        break;
    }
  }
  EXPECT_EQ(gun->Laser->activeSelf(), c.visible);
  EXPECT_EQ(gun->ShowLaser, c.showLaser);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaserSwitching,
    ::testing::Values(LaserCase{"PropShowsIt", false, {Switch::ShowLaserLine}, true},
                      LaserCase{"TemplateOffHidesAShownSight",
                                false,
                                {Switch::ShowLaserLine, Switch::isShowLaser},
                                false},
                      LaserCase{"TemplateOnShowsIt", true, {Switch::isShowLaser}, true},
                      LaserCase{"DismissHidesEvenWhenTemplateOn",
                                true,
                                {Switch::isShowLaser, Switch::DissMissLaser},
                                false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(WeaponsFixture, AGunWhoseTemplateShowsTheSightShowsItWhenItStarts) {
  auto* gun = engine_.instantiate("Prefab/gun/lasergun")->getComponent<HandGun>();
  ASSERT_NE(gun, nullptr);
  gun->Laser->setActive(false);
  engine_.tick();
  EXPECT_TRUE(gun->Laser->activeSelf());
}

// ---- aiming ----

struct LookCase {
  const char* name;
  glm::vec2 offset;  // target relative to the gun
  float z;
};

class LookTarget : public HandGunTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookTarget, TurnsTheUpAxisTowardTheTargetWhateverTheCurrentRotation) {
  const LookCase& c = GetParam();
  const glm::vec3 at = gunObject->transform().position();
  for (float current : {0.0f, 73.0f, -120.0f}) {
    gunObject->transform().setLocalRotation(current);
    const glm::vec3 angles =
        gun->LookTargetAngle(gunObject->transform(), at + glm::vec3(c.offset, 0.0f));
    EXPECT_FLOAT_EQ(angles.x, 0.0f);
    EXPECT_FLOAT_EQ(angles.y, 0.0f);
    EXPECT_NEAR(angles.z, c.z, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Directions, LookTarget,
                         ::testing::Values(LookCase{"Above", {0, 4}, 0.0f},
                                           LookCase{"Right", {3, 0}, -90.0f},
                                           LookCase{"Left", {-3, 0}, 90.0f},
                                           LookCase{"Below", {0, -2}, -180.0f},
                                           LookCase{"UpRight", {1, 1}, -45.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

class DoubleGunAiming : public HandGunTest {
 protected:
  void SetUp() override {
    HandGunTest::SetUp();
    state = engine_.createObject("GameInstance")->addComponent<GameInstance>();
    engine_.tick();
    target = engine_.createObject("DoubleGunTarget");
  }
  GameInstance* state = nullptr;
  eng::GameObject* target = nullptr;
};

TEST_F(DoubleGunAiming, OutsideTheLevelATargetChangesNothing) {
  state->isDoubleGunGame = false;
  gunObject->transform().setLocalRotation(12.0f);
  target->transform().setLocalPosition({5.0f, -7.0f, 0.0f});
  gun->Target = target;
  engine_.runTicks(5);
  EXPECT_FLOAT_EQ(gunObject->transform().localRotation(), 12.0f);
}

TEST_F(DoubleGunAiming, SnapsToItsTargetEveryFrame) {
  state->isDoubleGunGame = true;
  gun->Target = target;
  target->transform().setLocalPosition(gunObject->transform().position() + glm::vec3(4, 0, 0));
  engine_.tick();
  EXPECT_NEAR(readBack(gunObject->transform().rotation()), 270.0f, 1e-3f);
  target->transform().setLocalPosition(gunObject->transform().position() + glm::vec3(0, 6, 0));
  engine_.tick();
  EXPECT_NEAR(readBack(gunObject->transform().rotation()), 0.0f, 1e-3f);
}

struct RestCase {
  const char* name;
  float x;
  float rest;
};

class RestAngle : public DoubleGunAiming, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestAngle, WithoutATargetEasesATenthOfTheWayEachFrame) {
  const RestCase& c = GetParam();
  state->isDoubleGunGame = true;
  {
    glm::vec3 p = gunObject->transform().localPosition();
    p.x = c.x;
    gunObject->transform().setLocalPosition(p);
  }
  gunObject->transform().setLocalRotation(0.0f);
  float expected = 0.0f;
  for (int frame = 0; frame < 4; ++frame) {
    engine_.tick();
    expected += (c.rest - expected) * 0.1f;
    EXPECT_NEAR(gunObject->transform().localRotation(), expected, 1e-3f) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, RestAngle,
                         ::testing::Values(RestCase{"Right", 2.0f, 150.0f},
                                           RestCase{"Left", -2.0f, 210.0f},
                                           RestCase{"Centre", 0.0f, 210.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DoubleGunAiming, EasesOnTheAngleAsReadBackNotTheShorterArc) {
  state->isDoubleGunGame = true;
  {
    glm::vec3 p = gunObject->transform().localPosition();
    p.x = 2.0f;
    gunObject->transform().setLocalPosition(p);
  }
  gunObject->transform().setLocalRotation(-10.0f);  // read back as 350
  engine_.tick();
  EXPECT_NEAR(gunObject->transform().localRotation(), 350.0f + (150.0f - 350.0f) * 0.1f, 1e-3f);
}

TEST_F(DoubleGunAiming, ADestroyedTargetSendsTheGunBackToRest) {
  state->isDoubleGunGame = true;
  {
    glm::vec3 p = gunObject->transform().localPosition();
    p.x = 2.0f;
    gunObject->transform().setLocalPosition(p);
  }
  gun->Target = target;
  target->transform().setLocalPosition(gunObject->transform().position() + glm::vec3(0, 6, 0));
  engine_.tick();
  EXPECT_NEAR(readBack(gunObject->transform().rotation()), 0.0f, 1e-3f);
  engine_.destroy(target);
  engine_.tick();  // the target goes at the end of this tick
  engine_.tick();
  EXPECT_GT(gunObject->transform().localRotation(), 1.0f);
  EXPECT_LT(gunObject->transform().localRotation(), 150.0f);
}

}  // namespace
}  // namespace weaponstest
