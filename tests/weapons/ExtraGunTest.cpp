#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/events/MissEvent.h"
#include "game/weapons/GunBase.h"
#include "game/weapons/Shotgun.h"
#include "tests/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

constexpr float kEps = 1e-3f;

glm::vec2 momentumOf(const eng::GameObject& o) {
  const auto* rb = o.getComponent<eng::Rigidbody2D>();
  return rb->velocity() * rb->currentMass();
}

glm::vec2 turned(glm::vec2 v, float degrees) {
  const float r = degrees * 3.14159265f / 180.0f;
  return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

// One special gun from its template on a holder where the game scene keeps it, with the
// sounds it asks for written down.
class SpecialGun : public WeaponsFixture {
 protected:
  void SetUp() override {
    previous_ = GunBase::SetSoundObserver([this](const std::string& s) { sounds.push_back(s); });
    holder = engine_.createObject("Gun");
    holder->transform().setLocalPosition({0.0f, -7.0f, 0.0f});
  }
  void TearDown() override { GunBase::SetSoundObserver(previous_); }

  GunBase* make(const std::string& path, float rotation = 0.0f) {
    gunObject = engine_.instantiate(path, &holder->transform());
    gunObject->transform().setLocalRotation(rotation);
    GunBase* g = gunObject->getComponent<GunBase>();
    EXPECT_NE(g, nullptr) << path;
    engine_.tick();
    sounds.clear();
    return g;
  }

  int flashes(const GunBase& g) const { return g.GunFire->playCount(); }
  int runningTweens() const { return engine_.system<eng::TweenSystem>()->activeCount(); }

  // Bullets in firing order (the engine lists objects in creation order).
  std::vector<Bullet*> fired() const { return bullets(); }

  GunBase::SoundObserver previous_;
  std::vector<std::string> sounds;
  eng::GameObject* holder = nullptr;
  eng::GameObject* gunObject = nullptr;
};

// ---- the guns that fire their whole shot at once ----

struct VolleyCase {
  const char* name;
  const char* path;
  const char* sound;
  int bullets;
  std::vector<float> spread;  // per bullet, in firing order
  int bulletType;
  int flashesPerShot;
  std::vector<float> shellLifts;  // vertical shell impulse per bullet
};

class OneTouchVolley : public SpecialGun, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(OneTouchVolley, FiresItsWholeShotInOneCall) {
  const VolleyCase& c = GetParam();
  const float gunTurn = 20.0f;
  GunBase* g = make(c.path, gunTurn);
  const glm::vec3 up = gunObject->transform().up();
  const glm::vec3 muzzle = g->bulletFireTransform->transform().position();
  const int flashesBefore = flashes(*g);
  const int tweensBefore = runningTweens();

  g->Shoot();

  const std::vector<Bullet*> shot = fired();
  ASSERT_EQ(shot.size(), static_cast<std::size_t>(c.bullets));
  EXPECT_THAT(sounds, ElementsAre(c.sound)) << "one sound for the whole shot";
  EXPECT_EQ(flashes(*g) - flashesBefore, c.flashesPerShot);
  EXPECT_EQ(runningTweens() - tweensBefore, 1) << "one recoil kick";
  for (std::size_t i = 0; i < shot.size(); ++i) {
    Bullet* b = shot[i];
    const eng::Transform& t = b->transform();
    EXPECT_NEAR(t.position().x, muzzle.x, kEps) << i;
    EXPECT_NEAR(t.position().y, muzzle.y, kEps) << i;
    // These guns turn their bullets to the spread alone, not to the gun's own rotation.
    EXPECT_NEAR(t.rotation(), c.spread[i], kEps) << i;
    const glm::vec2 expected = turned({up.x, up.y}, c.spread[i]) * g->fireForce;
    const glm::vec2 got = momentumOf(b->gameObject());
    EXPECT_NEAR(got.x, expected.x, kEps) << i;
    EXPECT_NEAR(got.y, expected.y, kEps) << i;
    EXPECT_EQ(b->type, c.bulletType) << i;
    EXPECT_EQ(b->isLast, i + 1 == shot.size()) << i;
    if (i + 1 < shot.size()) {
      EXPECT_TRUE(b->bullets.empty()) << i;
    }
  }
  std::vector<Bullet*> listed;
  for (const eng::Ref<Bullet>& r : shot.back()->bullets) listed.push_back(r.get());
  EXPECT_EQ(listed, shot) << "the last bullet lists the shot in firing order";

  const std::vector<BullShellControl*> out = shells();
  ASSERT_EQ(out.size(), shot.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const glm::vec2 kick = momentumOf(out[i]->gameObject());
    EXPECT_NEAR(kick.x, -5.0f, kEps) << i;
    EXPECT_NEAR(kick.y, c.shellLifts[i], kEps) << i;
    EXPECT_NEAR(out[i]->transform().rotation(), c.spread[i], kEps) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Guns, OneTouchVolley,
    ::testing::Values(
        VolleyCase{"Win94", "Prefab/gun/win94", "Sound/win94", 2, {0, 0}, 1, 2, {0, 0}},
        VolleyCase{"Kar98", "Prefab/gun/kar98", "Sound/Kar98", 3, {0, 0, 0}, 1, 3, {0, 0, 0}},
        VolleyCase{"Awm", "Prefab/gun/awm", "Sound/Awm", 4, {0, 0, 0, 0}, 1, 4, {0, 0, 0, 0}},
        VolleyCase{"Shotgun",
                   "Prefab/gun/shotgun",
                   "Sound/ShotGun",
                   3,
                   {7, 0, -7},
                   0,
                   1,
                   {0.7f, 0, -0.7f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpecialGun, TheShotgunKicksItsSkinAndNotTheWholeBody) {
  GunBase* g = make("Prefab/gun/shotgun");
  eng::Transform* skin = g->gun->transform().find(Shotgun::SkinName);
  ASSERT_NE(skin, nullptr);
  const float bodyRest = g->gun->transform().position().y;
  const float skinRest = skin->position().y;
  g->Shoot();
  engine_.runTicks(3);
  EXPECT_LT(skin->position().y, skinRest - 0.1f);
  EXPECT_NEAR(g->gun->transform().position().y, bodyRest, 1e-5f);
  engine_.runTicks(20);
  EXPECT_NEAR(skin->position().y, skinRest, 1e-5f);
}

TEST_F(SpecialGun, ARifleVolleyFliesTogetherAndNeverMissesOnItsOwnBullets) {
  EventCounter misses{Events::MissEvent::TYPE};
  GunBase* g = make("Prefab/gun/awm");
  g->Shoot();
  const std::vector<Bullet*> shot = fired();
  ASSERT_EQ(shot.size(), 4u);
  engine_.runTicks(6);
  for (Bullet* b : shot) {
    EXPECT_NEAR(b->transform().position().x, shot[0]->transform().position().x, kEps);
    EXPECT_NEAR(b->transform().position().y, shot[0]->transform().position().y, kEps);
  }
  EXPECT_GT(shot[0]->transform().position().y, g->bulletFireTransform->transform().position().y);
  EXPECT_EQ(misses.count, 0);
}

// ---- the burst guns ----

struct BurstCase {
  const char* name;
  const char* path;
  const char* sound;
  int bullets;
};

class Burst : public SpecialGun, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(Burst, FiresATenthOfASecondApartAndAlwaysCompletes) {
  const BurstCase& c = GetParam();
  GunBase* g = make(c.path, -30.0f);
  const glm::vec3 up = gunObject->transform().up();
  const int flashesBefore = flashes(*g);

  g->Shoot();
  g->StopShoot();  // a release at once does not cut the burst short
  std::vector<std::int64_t> firedAt{0};
  ASSERT_EQ(fired().size(), 1u) << "the first bullet leaves within Shoot";
  std::size_t seen = 1;
  for (int tick = 1; tick <= 48; ++tick) {
    engine_.tick();
    if (bullets().size() > seen) {
      seen = bullets().size();
      firedAt.push_back(tick);
    }
  }
  std::vector<std::int64_t> expected;
  for (int i = 0; i < c.bullets; ++i) expected.push_back(12 * i);
  EXPECT_EQ(firedAt, expected) << "0.1 s is twelve ticks";

  const std::vector<Bullet*> shot = fired();
  ASSERT_EQ(shot.size(), static_cast<std::size_t>(c.bullets));
  EXPECT_EQ(sounds, std::vector<std::string>(c.bullets, c.sound)) << "one sound per bullet";
  EXPECT_EQ(flashes(*g) - flashesBefore, c.bullets);
  EXPECT_EQ(shells().size(), shot.size());
  for (std::size_t i = 0; i < shot.size(); ++i) {
    EXPECT_EQ(shot[i]->isLast, i + 1 == shot.size()) << i;
    EXPECT_EQ(shot[i]->type, 0) << i;
    // No spread and no override: the bullet keeps the gun's rotation.
    EXPECT_NEAR(std::fmod(shot[i]->transform().rotation() + 360.0f, 360.0f), 330.0f, kEps) << i;
  }
  std::vector<Bullet*> listed;
  for (const eng::Ref<Bullet>& r : shot.back()->bullets) listed.push_back(r.get());
  EXPECT_EQ(listed, shot);
  const glm::vec2 push = momentumOf(shot.back()->gameObject());
  EXPECT_NEAR(push.x, up.x * g->fireForce, kEps);
  EXPECT_NEAR(push.y, up.y * g->fireForce, kEps);
}

INSTANTIATE_TEST_SUITE_P(Guns, Burst,
                         ::testing::Values(BurstCase{"M16", "Prefab/gun/m16", "Sound/M16", 3},
                                           BurstCase{"Thomson", "Prefab/gun/thomson",
                                                     "Sound/Thomsonsubmachinegun", 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpecialGun, TwoThomsonTouchesInterleaveEachBurstWithItsOwnList) {
  GunBase* g = make("Prefab/gun/thomson");
  g->Shoot();
  engine_.runTicks(6);  // 0.05 s
  g->Shoot();
  engine_.runTicks(30);
  const std::vector<Bullet*> shot = fired();
  ASSERT_EQ(shot.size(), 4u);
  // Firing order: first burst, second burst, first burst's last, second burst's last.
  EXPECT_FALSE(shot[0]->isLast);
  EXPECT_FALSE(shot[1]->isLast);
  ASSERT_TRUE(shot[2]->isLast);
  ASSERT_TRUE(shot[3]->isLast);
  const auto listOf = [](const Bullet* b) {
    std::vector<const Bullet*> out;
    for (const eng::Ref<Bullet>& r : b->bullets) out.push_back(r.get());
    return out;
  };
  EXPECT_THAT(listOf(shot[2]), ElementsAre(shot[0], shot[2]));
  EXPECT_THAT(listOf(shot[3]), ElementsAre(shot[1], shot[3]));
  EXPECT_NE(shot[2]->volley(), shot[3]->volley());
}

// The burst's first bullet hits and is gone before its last bullet exists: the last bullet's
// miss check still sees that hit.
TEST_F(SpecialGun, ABurstRemembersAHitOfABulletAlreadyGone) {
  EventCounter misses{Events::MissEvent::TYPE};
  GunBase* g = make("Prefab/gun/m16");
  eng::GameObject* target = engine_.createObject("Bottle");
  target->tag = "Destroyable";
  eng::GameObject* wall = engine_.createObject("Wall");
  const auto touch = [](Bullet* b, eng::GameObject* other) {
    eng::Collision c;
    c.gameObject = other;
    b->onCollisionEnter(c);
  };

  g->Shoot();
  ASSERT_EQ(fired().size(), 1u);
  eng::Ref<Bullet> first = fired()[0];
  touch(first.get(), target);
  engine_.tick();
  ASSERT_TRUE(first.isNull()) << "the first bullet is gone";
  engine_.runTicks(24);
  const std::vector<Bullet*> rest = fired();
  ASSERT_EQ(rest.size(), 2u);
  ASSERT_TRUE(rest.back()->isLast);
  ASSERT_EQ(rest.back()->bullets.size(), 3u);
  EXPECT_TRUE(rest.back()->bullets[0].isNull());
  touch(rest.back(), wall);
  EXPECT_EQ(misses.count, 0);

  // The same burst without the hit is a miss.
  engine_.runTicks(12);
  g->Shoot();
  engine_.runTicks(25);
  const std::vector<Bullet*> second = fired();
  ASSERT_FALSE(second.empty());
  ASSERT_TRUE(second.back()->isLast);
  touch(second.back(), wall);
  engine_.tick();
  EXPECT_EQ(misses.count, 1);
}

// ---- the Gatling gun, on its own (the controller's part is in the controller's tests) ----

TEST_F(SpecialGun, TheGatlingStreamRunsUntilStoppedEachBulletAShotOfItsOwn) {
  GunBase* g = make("Prefab/gun/gatling");
  EXPECT_EQ(g->GunName, "Gatlin");
  g->Shoot();
  g->Shoot();  // a second touch starts a second stream; one release stops both
  engine_.runTicks(12);
  const std::size_t whileHeld = fired().size();
  EXPECT_EQ(whileHeld, 4u);
  g->StopShoot();
  engine_.runTicks(36);
  EXPECT_EQ(fired().size(), whileHeld);
  for (Bullet* b : fired()) {
    EXPECT_TRUE(b->isLast);
    ASSERT_EQ(b->bullets.size(), 1u);
    EXPECT_EQ(b->bullets[0].get(), b);
  }
  EXPECT_THAT(sounds, Each(std::string("Sound/GatlingGun")));
  EXPECT_EQ(sounds.size(), whileHeld);
}

TEST_F(SpecialGun, ARoutineEndsWithItsGun) {
  GunBase* g = make("Prefab/gun/gatling");
  g->Shoot();
  engine_.destroy(gunObject);
  engine_.runTicks(30);
  EXPECT_EQ(fired().size(), 1u);
}

}  // namespace
}  // namespace weaponstest
