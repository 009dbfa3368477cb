#include <glm/geometric.hpp>

#include "PhysicsTestSupport.h"

using namespace physicstest;

namespace {

// A ball dropped onto a floor that has no body of its own (so it sits on a static body).
struct DropScene : PhysicsScene {
  eng::GameObject* floor = object("Floor", {0.0f, 0.0f});
  eng::BoxCollider2D* floorCollider = box(floor, {10.0f, 1.0f});
  ContactLog* floorLog = floor->addComponent<ContactLog>();
  eng::GameObject* ball = object("Ball", {0.0f, 2.0f});
  eng::Rigidbody2D* ballBody = body(ball, eng::RigidbodyType2D::Dynamic);
  eng::CircleCollider2D* ballCollider = circle(ball, 0.5f);
  ContactLog* ballLog = ball->addComponent<ContactLog>();

  // Ticks until the ball has been told something, at most `limit` ticks.
  int tickUntilContact(int limit = 240) {
    for (int i = 1; i <= limit; ++i) {
      engine.tick();
      if (!ballLog->entries.empty()) return i;
    }
    return -1;
  }
};

TEST(Contacts, BothSidesHearTheContactWithItsPointNormalAndVelocity) {
  DropScene s;
  ASSERT_GT(s.tickUntilContact(), 0);
  ASSERT_EQ(s.ballLog->entries.size(), 1u);
  ASSERT_EQ(s.floorLog->entries.size(), 1u);
  const auto& toBall = s.ballLog->entries[0];
  const auto& toFloor = s.floorLog->entries[0];
  EXPECT_EQ(toBall.kind, "enter");
  EXPECT_EQ(toFloor.kind, "enter");
  EXPECT_EQ(toBall.other, "Floor");
  EXPECT_EQ(toFloor.other, "Ball");
  EXPECT_EQ(toBall.collision.rigidbody, nullptr);  // the floor has no body of its own
  EXPECT_EQ(toFloor.collision.rigidbody, s.ballBody);
  EXPECT_EQ(toBall.collision.otherCollider, s.ballCollider);
  EXPECT_EQ(toFloor.collision.collider, s.ballCollider);
  // Both hear the same point, on the floor's top face below the ball.
  ASSERT_GE(toBall.collision.contactCount, 1);
  EXPECT_NEAR(toBall.collision.point.x, 0.0f, 1e-3f);
  EXPECT_NEAR(toBall.collision.point.y, 0.5f, 0.05f);
  EXPECT_EQ(toBall.collision.point, toFloor.collision.point);
  // Each side is pushed away from the other.
  EXPECT_NEAR(toBall.collision.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(toFloor.collision.normal.y, -1.0f, 1e-4f);
  // Seen from the floor the ball comes down; seen from the ball the floor comes up.
  EXPECT_LT(toFloor.collision.relativeVelocity.y, -1.0f);
  EXPECT_FLOAT_EQ(toBall.collision.relativeVelocity.y, -toFloor.collision.relativeVelocity.y);

  // Resting on the floor is one contact, not a stream of them.
  s.engine.runTicks(60);
  EXPECT_EQ(s.ballLog->entries.size(), 1u);

  // Lifted away by game code: both sides hear the end.
  {
    glm::vec3 p = s.ball->transform().localPosition();
    p.y = 5.0f;
    s.ball->transform().setLocalPosition(p);
  }
  s.engine.runTicks(2);
  ASSERT_EQ(s.ballLog->entries.size(), 2u);
  EXPECT_EQ(s.ballLog->entries[1].kind, "exit");
  EXPECT_EQ(s.floorLog->entries.back().kind, "exit");
}

TEST(Contacts, ATriggerIsPassedThroughAndBothSidesHearEnterAndExit) {
  DropScene s;
  s.floorCollider->isTrigger = true;
  s.engine.runTicks(120);
  EXPECT_LT(s.ball->transform().position().y, -1.0f);
  ASSERT_EQ(s.ballLog->entries.size(), 2u);
  EXPECT_EQ(s.ballLog->entries[0].kind, "triggerEnter");
  EXPECT_EQ(s.ballLog->entries[1].kind, "triggerExit");
  EXPECT_EQ(s.ballLog->entries[0].other, "Floor");
  ASSERT_EQ(s.floorLog->entries.size(), 2u);
  EXPECT_EQ(s.floorLog->entries[0].kind, "triggerEnter");
  EXPECT_EQ(s.floorLog->entries[0].other, "Ball");
  EXPECT_EQ(s.floorLog->count("enter"), 0);
}

TEST(Contacts, TheLayerMatrixDecidesWhetherTwoLayersMeet) {
  for (const bool collide : {true, false}) {
    for (const bool trigger : {false, true}) {
      DropScene s;
      s.ball->layer = 9;
      s.floor->layer = 10;
      s.floorCollider->isTrigger = trigger;
      s.world->setLayerCollision(9, 10, collide);
      EXPECT_EQ(s.world->layersCollide(10, 9), collide);
      s.engine.runTicks(120);
      const bool resting = s.ball->transform().position().y > 0.9f;
      EXPECT_EQ(resting, collide && !trigger) << "collide " << collide << " trigger " << trigger;
      EXPECT_EQ(s.ballLog->entries.empty(), !collide)
          << "collide " << collide << " trigger " << trigger;
      EXPECT_EQ(s.floorLog->entries.empty(), !collide);
    }
  }
}

TEST(Contacts, TurningALayerPairOffLetsARestingBodyFallThrough) {
  DropScene s;
  s.ball->layer = 3;
  s.engine.runTicks(120);
  ASSERT_GT(s.ball->transform().position().y, 0.9f);
  s.world->setLayerCollision(3, 0, false);
  s.engine.runTicks(120);
  EXPECT_LT(s.ball->transform().position().y, -1.0f);
  EXPECT_EQ(s.ballLog->entries.back().kind, "exit");
}

TEST(Contacts, ABodyDestroyedFromItsContactHookGoesAtTheEndOfTheFrame) {
  DropScene s;
  eng::Ref<eng::GameObject> ball = s.ball;
  bool aliveInHook = false;
  s.ballLog->onEnter = [&](const eng::Collision&) {
    eng::engine().destroy(ball.get());
    aliveInHook = static_cast<bool>(ball);
  };
  const std::size_t bodies = s.world->bodyCount();
  for (int i = 0; i < 240 && s.floorLog->entries.empty(); ++i) s.engine.tick();
  EXPECT_TRUE(aliveInHook);
  EXPECT_FALSE(ball);
  EXPECT_EQ(s.world->bodyCount(), bodies - 1);
  // The floor still heard the contact in the same delivery, after the ball's hook.
  EXPECT_EQ(s.floorLog->count("enter"), 1);
  // The floor hears no exit from a ball that is gone, and the world goes on.
  s.engine.runTicks(30);
  EXPECT_EQ(s.floorLog->entries.size(), 1u);
}

TEST(Contacts, DeliveriesToAnObjectRemovedEarlierInTheSamePassAreSkipped) {
  DropScene s;
  // Tools and tests may remove at once; whichever side hears the contact first removes the
  // other, whose delivery must then be skipped rather than reach freed objects.
  eng::Ref<eng::GameObject> ball = s.ball, floor = s.floor;
  int told = 0;
  s.ballLog->onEnter = [&](const eng::Collision&) {
    ++told;
    eng::engine().destroyImmediate(floor.get());
  };
  s.floorLog->onEnter = [&](const eng::Collision&) {
    ++told;
    eng::engine().destroyImmediate(ball.get());
  };
  for (int i = 0; i < 240 && told == 0; ++i) s.engine.tick();
  EXPECT_EQ(told, 1);
  EXPECT_NE(static_cast<bool>(ball), static_cast<bool>(floor));
  s.engine.runTicks(120);
  EXPECT_EQ(told, 1);
}

TEST(Contacts, DisablingAColliderEndsItsContactsAndEnablingItStartsThemAgain) {
  DropScene s;
  s.engine.runTicks(120);
  ASSERT_EQ(s.ballLog->count("enter"), 1);
  s.ballCollider->setEnabled(false);
  EXPECT_FALSE(s.ballCollider->hasShape());
  s.engine.tick();
  EXPECT_EQ(s.ballLog->count("exit"), 1);
  EXPECT_EQ(s.floorLog->count("exit"), 1);
  {
    glm::vec3 p = s.ball->transform().localPosition();
    p.y = 0.9f;  // back onto the floor before it falls far
    s.ball->transform().setLocalPosition(p);
  }
  s.ballCollider->setEnabled(true);
  s.engine.runTicks(2);
  EXPECT_EQ(s.ballLog->count("enter"), 2);
  EXPECT_EQ(s.floorLog->count("enter"), 2);
}

TEST(Contacts, ReshapingATouchingColliderIsNotANewContact) {
  DropScene s;
  s.engine.runTicks(120);
  ASSERT_EQ(s.ballLog->entries.size(), 1u);
  // Its fixture is rebuilt at the next step; the pair stays touching throughout.
  s.floorCollider->size = {12.0f, 1.0f};
  s.floorCollider->material.friction = 0.9f;
  s.engine.runTicks(3);
  EXPECT_EQ(s.ballLog->entries.size(), 1u);
  EXPECT_EQ(s.floorLog->entries.size(), 1u);
  EXPECT_GT(s.ball->transform().position().y, 0.9f);
}

}  // namespace
