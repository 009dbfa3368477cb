#include "WheelTestSupport.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/weapons/Bullet.h"
#include "game/wheel/Target.h"
#include "game/wheel/ThrowTarge.h"
#include "game/wheel/WheelSound.h"

using namespace wheeltest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class TargetTest : public WheelFixture {
 protected:
  TargetTest() {
    previousObserver_ =
        WheelSound::SetObserver([this](const std::string& s) { sounds.push_back(s); });
  }
  ~TargetTest() override { WheelSound::SetObserver(previousObserver_); }

  // A target from its template on a wheel that does not turn.
  Target* onWheel(const std::string& prefab) {
    if (!wheel) wheel = makeWheel({});
    eng::GameObject* object = engine.instantiate(prefab, &wheel->transform());
    object->transform().setLocalPosition({0.0f, 5.0f, 0.0f});
    engine.tick();
    return object->getComponent<Target>();
  }

  eng::GameObject* bullet(int type = 0) {
    eng::GameObject* b = engine.createObject("Bullet");
    b->tag = "Bullet";
    b->addComponent<Bullet>()->type = type;
    return b;
  }

  static void touch(eng::Component& target, eng::GameObject& other) {
    eng::Collision c;
    c.gameObject = &other;
    target.onCollisionEnter(c);
  }

  void newShot() { Events::GameEvents::DispatchEvent(Events::GunShootEvent()); }

  BusRecorder bus;
  std::vector<std::string> sounds;
  Roulette* wheel = nullptr;

 private:
  WheelSound::Observer previousObserver_;
};

TEST_F(TargetTest, ALayeredBottleCracksTwiceThenBreaks) {
  Target* t = onWheel("Prefab/Bottle 2/Bottle2");
  ASSERT_EQ(t->TargetType, 3);
  eng::ParticleSystem* cap = t->cap_explode.get();
  eng::ParticleSystem* burst = t->_explode.get();
  ASSERT_TRUE(cap && burst);

  eng::GameObject* first = bullet();
  touch(*t, *first);
  EXPECT_THAT(bus.take(), ElementsAre("HitTarget(2,2)"));
  EXPECT_EQ(first->tag, "Untagged");
  EXPECT_EQ(t->TargetType, 2);
  EXPECT_EQ(t->_spriteRenderer->sprite, t->Breakbottles[1]);
  EXPECT_THAT(sounds, IsEmpty()) << "the first crack pops the cap without a smash";
  EXPECT_TRUE(cap->isPlaying());
  EXPECT_EQ(cap->transform().parent(), nullptr) << "the cap flies off on its own";

  newShot();
  touch(*t, *bullet());
  EXPECT_THAT(bus.take(), ElementsAre("HitTarget(2,2)"));
  EXPECT_THAT(sounds, ElementsAre("Sound/endSmash_new"));
  EXPECT_EQ(t->_spriteRenderer->sprite, t->Breakbottles[0]);
  EXPECT_EQ(t->TargetType, 1);
  EXPECT_TRUE(burst->isPlaying());

  newShot();
  touch(*t, *bullet());
  EXPECT_THAT(bus.take(), ElementsAre("HitTarget(1,1)", "BottleBreak(true)"));
  EXPECT_EQ(t->TargetType, 0);
  EXPECT_TRUE(t->isHit);
  eng::Ref<eng::GameObject> bottle = &t->gameObject();
  eng::Ref<eng::ParticleSystem> burstRef = burst;
  EXPECT_EQ(wheel->TargetCount(), 1) << "still there until the frame ends";
  engine.tick();
  EXPECT_FALSE(bottle);
  EXPECT_EQ(wheel->TargetCount(), 0);
  EXPECT_TRUE(burstRef) << "the burst outlives the bottle";
  engine.runTicks(125);
  EXPECT_FALSE(burstRef) << "and goes after its duration";
}

TEST_F(TargetTest, TargetTypesFromNoneToUnbreakable) {
  struct Case {
    int type;
    std::vector<std::vector<std::string>> reports;  // per hit
  };
  const std::vector<Case> cases = {
      {1, {{"HitTarget(1,1)", "BottleBreak(true)"}}},
      {2, {{"HitTarget(2,2)"}, {"HitTarget(1,1)", "BottleBreak(true)"}}},
      {0, {{}, {}}},
      {6, {{"HitTarget(2,2)"}, {"HitTarget(2,2)"}, {"HitTarget(2,2)"}}},
  };
  for (const Case& c : cases) {
    Target* t = onWheel("Prefab/Bottle 1/Bottle1");
    t->TargetType = c.type;
    for (const auto& expected : c.reports) {
      newShot();
      t->HitOn();
      EXPECT_EQ(bus.take(), expected) << "TargetType " << c.type;
    }
    if (c.type == 6) {
      EXPECT_EQ(t->TargetType, 6) << "never cracks";
    }
    if (c.type == 0) {
      EXPECT_FALSE(t->gameObject().isDestroyQueued()) << "never breaks";
    }
  }
}

TEST_F(TargetTest, GiftAndSpeedBottlesSendOneExtraEventFirst) {
  struct Case {
    const char* prefab;
    bool gift, fast, slow;
    std::vector<std::string> reports;
  };
  const std::vector<Case> cases = {
      {"Prefab/Bottle 5/Bottle5",
       true,
       false,
       false,
       {"ShowGift", "HitTarget(1,1)", "BottleBreak(true)"}},
      {"Prefab/Bottle 5/Bottle5",
       true,
       true,
       false,
       {"ShowGift", "HitTarget(1,1)", "BottleBreak(true)"}},
      {"Prefab/Bottle 6/Bottle6",
       false,
       true,
       false,
       {"Prop(0)", "HitTarget(1,1)", "BottleBreak(true)"}},
      {"Prefab/Bottle 4/Bottle4",
       false,
       false,
       true,
       {"Prop(1)", "HitTarget(1,1)", "BottleBreak(true)"}},
      {"Prefab/Bottle/Bottle",
       false,
       true,
       true,
       {"Prop(0)", "HitTarget(1,1)", "BottleBreak(true)"}},
  };
  for (const Case& c : cases) {
    Target* t = onWheel(c.prefab);
    t->isGift = c.gift;
    t->isFastSpeed = c.fast;
    t->isSlowSpeed = c.slow;
    touch(*t, *bullet());
    EXPECT_EQ(bus.take(), c.reports) << c.prefab;
  }
  // The templates carry the flags the level design expects.
  EXPECT_TRUE(onWheel("Prefab/Bottle 5/Bottle5")->isGift);
  EXPECT_TRUE(onWheel("Prefab/Bottle 6/Bottle6")->isFastSpeed);
  EXPECT_TRUE(onWheel("Prefab/Bottle 4/Bottle4")->isSlowSpeed);
}

TEST_F(TargetTest, AVolleyCountsOncePerShotButRifleBulletsAlwaysCount) {
  Target* t = onWheel("Prefab/Bottle 3/Bottle3");
  ASSERT_EQ(t->TargetType, 5);
  eng::GameObject* a = bullet();
  eng::GameObject* b = bullet();
  touch(*t, *a);
  touch(*t, *b);
  EXPECT_THAT(bus.take(), ElementsAre("HitTarget(2,2)"));
  EXPECT_EQ(t->TargetType, 4);
  EXPECT_EQ(a->tag, "Untagged");
  EXPECT_EQ(b->tag, "Bullet") << "a bullet the target did not count stays free for others";

  newShot();
  touch(*t, *bullet());
  EXPECT_THAT(bus.take(), ElementsAre("HitTarget(2,2)"));
  EXPECT_EQ(t->TargetType, 3);

  // A rifle bullet goes through the guard, even right after a counted pellet.
  touch(*t, *bullet(1));
  touch(*t, *bullet(1));
  EXPECT_THAT(bus.take(), ElementsAre("HitTarget(2,2)", "HitTarget(2,2)"));
  EXPECT_EQ(t->TargetType, 1);

  // The same bullet is never counted twice: the first contact untags it.
  newShot();
  eng::GameObject* c = bullet(1);
  touch(*t, *c);
  touch(*t, *c);
  EXPECT_THAT(bus.take(), ElementsAre("HitTarget(1,1)", "BottleBreak(true)"));
}

TEST_F(TargetTest, OnlyBulletsCount) {
  Target* t = onWheel("Prefab/Bottle/Bottle");
  eng::GameObject* rock = engine.createObject("Rock");
  touch(*t, *rock);
  EXPECT_THAT(bus.take(), IsEmpty());
  EXPECT_EQ(t->TargetType, 1);
}

TEST_F(TargetTest, TheBreakBurstShowsAtTheCameraCentreAtTheTargetsHeight) {
  eng::GameObject* cam = engine.createObject("Main Camera");
  cam->tag = "MainCamera";
  cam->addComponent<eng::Camera>();
  cam->transform().setLocalPosition({1.5f, 0.0f, -10.0f});
  Target* t = onWheel("Prefab/Bottle/Bottle");
  t->transform().setPosition({-3.0f, 6.0f, 0.0f});
  eng::ParticleSystem* burst = t->_explode.get();
  const float y = burst->transform().position().y;
  t->HitOn();
  EXPECT_FLOAT_EQ(burst->transform().position().x, 1.5f);
  EXPECT_FLOAT_EQ(burst->transform().position().y, y);
}

TEST_F(TargetTest, AMissingBurstOrPictureStopsTheHitWithoutReporting) {
  if (!wheel) wheel = makeWheel({});
  eng::GameObject* bare = engine.instantiateJson(eng::Json::parse(R"({
    "name": "Bare", "tag": "Destroyable",
    "components": [{"type": "SpriteRenderer"}, {"type": "Target", "TargetType": 1}]})"),
                                                 &wheel->transform());
  engine.tick();
  Target* t = bare->getComponent<Target>();
  eng::LogCapture log;
  EXPECT_FALSE(eng::Engine::guard("Target.onCollisionEnter", [&] { touch(*t, *bullet()); }));
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "no break burst"));
  EXPECT_THAT(bus.take(), IsEmpty());
  EXPECT_EQ(t->TargetType, 1);
  EXPECT_FALSE(bare->isDestroyQueued()) << "a break that cannot be reported does not happen";

  Target* layered = onWheel("Prefab/Bottle 2/Bottle2");
  layered->Breakbottles.resize(1);
  newShot();
  EXPECT_THROW(layered->HitOn(), eng::ContentError) << "needs cracked picture 1";
  EXPECT_EQ(layered->TargetType, 3);
  EXPECT_THAT(bus.take(), IsEmpty());
}

TEST_F(TargetTest, ADetachedBurstIsRemovedWithAnUnbrokenTarget) {
  Target* t = onWheel("Prefab/Bottle 2/Bottle2");
  t->HitOn();
  newShot();
  t->HitOn();  // the burst is now detached
  eng::Ref<eng::ParticleSystem> burst = t->_explode;
  ASSERT_EQ(burst->transform().parent(), nullptr);
  wheel->CleanAllChild();
  engine.tick();
  EXPECT_TRUE(burst);
  engine.runTicks(125);
  EXPECT_FALSE(burst);
}

class TargetViewTest : public TargetTest {
 protected:
  TargetViewTest() {
    eng::GameObject* cam = engine.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<eng::Camera>()->orthographicSize = 10.0f;
    cam->transform().setLocalPosition({0.0f, 0.0f, -10.0f});
  }
};

TEST_F(TargetViewTest, AThrownBottleLeavingTheViewUnbrokenIsAMissInAHappyLevel) {
  Target* t = onWheel("Prefab/Bottle/Bottle_center");
  wheel->HappyLevel = true;
  t->transform().setPosition({0.0f, 0.0f, 0.0f});
  engine.tick();
  EXPECT_TRUE(t->isInCamera);
  t->transform().setPosition({30.0f, 0.0f, 0.0f});
  engine.tick();
  EXPECT_THAT(bus.take(), ElementsAre("BottleBreak(false)"));
  EXPECT_FALSE(t->gameObject().activeSelf()) << "deactivated, not destroyed";
  EXPECT_FALSE(t->gameObject().isDestroyQueued());
  engine.runTicks(3);
  EXPECT_THAT(bus.take(), IsEmpty()) << "once";
}

TEST_F(TargetViewTest, LeavingTheViewOnANormalLevelOrWhenClearedSendsNothing) {
  Target* t = onWheel("Prefab/Bottle/Bottle");
  t->transform().setPosition({0.0f, 0.0f, 0.0f});
  engine.tick();
  ASSERT_TRUE(t->isInCamera);
  t->transform().setPosition({30.0f, 0.0f, 0.0f});
  engine.tick();
  EXPECT_THAT(bus.take(), IsEmpty());
  EXPECT_TRUE(t->gameObject().activeSelf());

  // A happy level's bottles go with the clearing without counting as misses.
  Target* thrown = onWheel("Prefab/Bottle/Bottle_center");
  wheel->HappyLevel = true;
  thrown->transform().setPosition({0.0f, 0.0f, 0.0f});
  engine.tick();
  ASSERT_TRUE(thrown->isInCamera);
  wheel->CleanAllChild();
  engine.runTicks(2);
  EXPECT_THAT(bus.take(), IsEmpty());
}

TEST_F(TargetViewTest, AThrowTargeReportsItsEndOnce) {
  if (!wheel) wheel = makeWheel({});
  eng::GameObject* a = engine.instantiate("Prefab/Bottle/Bottle_center 1");
  eng::GameObject* b = engine.instantiate("Prefab/Bottle/Bottle_center 1");
  engine.tick();
  touch(*a->getComponent<ThrowTarge>(), *bullet());
  EXPECT_THAT(bus.take(), IsEmpty()) << "reported when it is gone";
  engine.tick();
  EXPECT_THAT(bus.take(), ElementsAre("BottleBreak(true)"));

  ASSERT_TRUE(b->getComponent<ThrowTarge>()->isInCamera);
  b->transform().setPosition({0.0f, -40.0f, 0.0f});
  engine.runTicks(3);
  EXPECT_THAT(bus.take(), ElementsAre("BottleBreak(false)"));
}

class WheelPhysicsTest : public TargetTest {
 protected:
  // A real bullet body fired straight up from below the wheel.
  // (No bullet component: it would end the bullet at its first contact, before the test looks.)
  eng::GameObject* fire(float x, float speed = 60.0f) {
    eng::GameObject* b = engine.createObject("Bullet");
    b->tag = "Bullet";
    b->transform().setPosition({x, -6.0f, 0.0f});
    auto* body = b->addComponent<eng::Rigidbody2D>();
    body->gravityScale = 0.0f;
    body->bullet = true;
    b->addComponent<eng::CircleCollider2D>()->radius = 0.1f;
    body->setVelocity({0.0f, speed});
    return b;
  }
};

TEST_F(WheelPhysicsTest, ABulletBodyBreaksABottleOnTheRing) {
  Target* t = onWheel("Prefab/Bottle/Bottle");
  t->transform().setLocalPosition({0.0f, -5.0f, 0.0f});  // bottom of the ring, facing down
  t->transform().setLocalRotation(180.0f);
  eng::GameObject* b = fire(0.0f);
  for (int i = 0; i < 120 && bus.lines.empty(); ++i) engine.tick();
  EXPECT_THAT(bus.take(), ElementsAre("HitTarget(1,1)", "BottleBreak(true)"));
  EXPECT_EQ(b->tag, "Untagged") << "the disc behind does not count it again";
  engine.runTicks(10);
  EXPECT_THAT(bus.take(), IsEmpty());
}

TEST_F(WheelPhysicsTest, ABulletOnTheBareDiscScoresZeroAndSparks) {
  wheel = makeWheel({});
  const auto sparksBefore = engine.objects().size();
  eng::GameObject* b = fire(2.0f);
  for (int i = 0; i < 120 && bus.lines.empty(); ++i) engine.tick();
  EXPECT_THAT(bus.take(), ElementsAre("HitTarget(0,0)"));
  EXPECT_EQ(b->tag, "Untagged");
  bool spark = false;
  for (const auto& o : engine.objects()) spark = spark || o->name == "Spark";
  EXPECT_TRUE(spark);
  EXPECT_GE(engine.objects().size(), sparksBefore);
  EXPECT_TRUE(wheel->isDoAnim) << "the disc bounces";
}

TEST_F(TargetTest, HitsBounceBothWheelsOnceWithinTheBounce) {
  wheel = makeWheel({});
  Roulette& small = inner(*wheel);
  const float y = wheel->transform().position().y;
  Events::GameEvents::DispatchEvent(Events::HitTargetEvent(1, 1));
  EXPECT_TRUE(wheel->isDoAnim);
  EXPECT_TRUE(small.isDoAnim);
  float highest = y;
  for (int i = 0; i < 30; ++i) {
    if (i == 6) Events::GameEvents::DispatchEvent(Events::HitTargetEvent(2, 2));
    engine.tick();
    highest = std::max(highest, wheel->transform().position().y);
  }
  EXPECT_NEAR(highest, y + 0.2f, 0.01f) << "a second hit within 0.2 s adds no bounce";
  EXPECT_NEAR(wheel->transform().position().y, y, 1e-4f);
  EXPECT_FALSE(wheel->isDoAnim);
  EXPECT_FALSE(small.isDoAnim);
}

}  // namespace
