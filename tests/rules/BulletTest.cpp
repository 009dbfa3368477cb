#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RulesFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/events/MissEvent.h"
#include "game/services/GameSound.h"
#include "game/weapons/BullShellControl.h"
#include "game/weapons/Bullet.h"

using rulestest::EngineFixture;
using rulestest::EventCounter;

namespace {

class Bullets : public EngineFixture {
 protected:
  Bullet* makeBullet() {
    eng::GameObject* object = engine_.createObject("Bullet");
    object->tag = "Bullet";
    return object->addComponent<Bullet>();
  }

  // A volley as a gun leaves it: every bullet joins the volley's record, and the last bullet
  // lists every bullet, itself included.
  std::vector<Bullet*> volley(int n) {
    const auto record = std::make_shared<Volley>();
    std::vector<Bullet*> out;
    for (int i = 0; i < n; ++i) {
      out.push_back(makeBullet());
      Volley::Join(record, *out.back());
    }
    Bullet* last = out.back();
    last->isLast = true;
    for (Bullet* b : out) last->bullets.emplace_back(b);
    return out;
  }

  eng::GameObject* makeThing(const char* tag) {
    eng::GameObject* object = engine_.createObject(tag);
    object->tag = tag;
    return object;
  }

  static void touch(Bullet* bullet, eng::GameObject* other) {
    eng::Collision c;
    c.gameObject = other;
    bullet->onCollisionEnter(c);
  }

  EventCounter misses{Events::MissEvent::TYPE};
};

TEST_F(Bullets, AOneBulletVolleyMissesUnlessItTouchesATarget) {
  std::vector<Bullet*> shot = volley(1);
  eng::Ref<Bullet> bullet = shot[0];
  touch(shot[0], makeThing("Destroyable"));
  EXPECT_EQ(misses.count, 0);
  EXPECT_FALSE(bullet->notHit);
  engine_.tick();
  EXPECT_TRUE(bullet.isNull());

  Bullet* other = volley(1)[0];
  touch(other, makeThing("Untagged"));
  engine_.tick();
  EXPECT_EQ(misses.count, 1);
}

TEST_F(Bullets, AHitOfAnEarlierBulletCountsAfterThatBulletIsGone) {
  std::vector<Bullet*> shot = volley(3);
  eng::Ref<Bullet> first = shot[0];
  engine_.tick();
  touch(shot[0], makeThing("Destroyable"));
  engine_.tick();
  ASSERT_TRUE(first.isNull());
  touch(shot[2], makeThing("Untagged"));
  engine_.tick();
  EXPECT_EQ(misses.count, 0);
}

TEST_F(Bullets, TheLastBulletDecidesAtItsOwnContact) {
  std::vector<Bullet*> shot = volley(3);
  touch(shot[2], makeThing("Untagged"));
  engine_.tick();
  EXPECT_EQ(misses.count, 1);
  // A later hit of another bullet of the volley does not take the miss back, nor add one.
  touch(shot[1], makeThing("Destroyable"));
  engine_.tick();
  EXPECT_EQ(misses.count, 1);
}

// The step's contacts come in no set order: a last bullet that met a wall and a target in the
// same step hit, even with the wall's contact first.
TEST_F(Bullets, AWallAndATargetInOneStepAreAHit) {
  Bullet* last = volley(1)[0];
  touch(last, makeThing("Untagged"));
  touch(last, makeThing("Destroyable"));
  engine_.tick();
  EXPECT_EQ(misses.count, 0);
}

TEST_F(Bullets, BulletsTouchingEachOtherLiveOnAndTheLastOneChecksEachTime) {
  std::vector<Bullet*> shot = volley(2);
  eng::Ref<Bullet> a = shot[0];
  eng::Ref<Bullet> b = shot[1];
  touch(shot[0], &shot[1]->gameObject());
  touch(shot[1], &shot[0]->gameObject());
  touch(shot[1], &shot[0]->gameObject());
  engine_.tick();
  EXPECT_EQ(misses.count, 2);
  EXPECT_FALSE(a.isNull());
  EXPECT_FALSE(b.isNull());
}

TEST_F(Bullets, LeavingTheViewEndsABulletWithoutAMiss) {
  std::vector<Bullet*> shot = volley(2);
  eng::Ref<Bullet> a = shot[0];
  eng::Ref<Bullet> b = shot[1];
  for (Bullet* bullet : shot) bullet->onBecameInvisible();
  engine_.tick();
  EXPECT_TRUE(a.isNull());
  EXPECT_TRUE(b.isNull());
  EXPECT_EQ(misses.count, 0);
}

TEST_F(Bullets, ALastBulletWithAnEmptyListCountsAsMissed) {
  Bullet* bullet = makeBullet();
  bullet->isLast = true;
  touch(bullet, makeThing("Destroyable"));
  engine_.tick();
  EXPECT_EQ(misses.count, 1);
}

// The templates in the physics world: a bullet flies up into a target or a wall.
TEST_F(Bullets, TheBulletTemplateReportsItsContactsThroughThePhysicsWorld) {
  struct Case {
    const char* tag;
    int misses;
  } cases[] = {{"Destroyable", 0}, {"Untagged", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    misses.count = 0;
    eng::GameObject* wall = makeThing(c.tag);
    wall->transform().setLocalPosition({0.0f, 3.0f, 0.0f});
    wall->addComponent<eng::BoxCollider2D>()->size = {4.0f, 0.5f};
    eng::GameObject* object = engine_.instantiate("Prefab/Bullet/Bullet", {0.0f, 0.0f, 0.0f}, 0.0f);
    ASSERT_EQ(object->tag, "Bullet");
    Bullet* bullet = object->getComponent<Bullet>();
    bullet->isLast = true;
    bullet->bullets.emplace_back(bullet);
    eng::Ref<eng::GameObject> ref = object;
    object->getComponent<eng::Rigidbody2D>()->setVelocity({0.0f, 60.0f});
    for (int i = 0; i < 30 && ref; ++i) engine_.tick();
    EXPECT_TRUE(ref.isNull());
    EXPECT_EQ(misses.count, c.misses);
    engine_.destroyImmediate(wall);
  }
}

TEST_F(Bullets, AShellClinksAsItLeavesTheView) {
  auto* audio = engine_.system<eng::AudioSystem>();
  ASSERT_TRUE(audio && audio->available());
  audio->setPaused(true);
  eng::GameObject* shell = engine_.instantiate("Prefab/Bullet/Shell");
  eng::Ref<eng::GameObject> ref = shell;
  // Without a sound player the shell still goes.
  shell->getComponent<BullShellControl>()->onBecameInvisible();
  engine_.tick();
  EXPECT_TRUE(ref.isNull());

  engine_.instantiate("Prefab/GameSound");
  shell = engine_.instantiate("Prefab/Bullet/Shell");
  shell->getComponent<BullShellControl>()->onBecameInvisible();
  EXPECT_EQ(audio->effectsPlaying(), 1);
  ASSERT_NE(GameSound::Instance.get(), nullptr);
  EXPECT_NE(GameSound::Instance->Get("Sound/BullDown"), nullptr);
}

}  // namespace
