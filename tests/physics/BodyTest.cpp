#include <cmath>
#include <glm/trigonometric.hpp>

#include "PhysicsTestSupport.h"
#include "engine/core/ContentError.h"

using namespace physicstest;

namespace {

constexpr float kDt = 1.0f / 120.0f;

struct Spinner : eng::Component {
  float degreesPerSecond = 0.0f;
  void update() override {
    transform().setLocalRotation(transform().localRotation() +
                                 (degreesPerSecond * eng::time().deltaTime));
  }
};

TEST(Bodies, ADynamicBodyFallsUnderGravityAndItsTransformFollows) {
  PhysicsScene s;
  eng::GameObject* ball = s.object("Ball", {1.0f, 10.0f});
  eng::Rigidbody2D* rb = s.body(ball, eng::RigidbodyType2D::Dynamic);
  rb->linearDrag = 0.0f;
  s.circle(ball, 0.25f);
  const int n = 60;
  s.engine.runTicks(n);
  // Box2D's semi-implicit Euler: v_k = -g k dt, y_n = y_0 - g dt^2 n (n + 1) / 2.
  const float expected = 10.0f - 9.81f * kDt * kDt * n * (n + 1) / 2.0f;
  EXPECT_NEAR(ball->transform().position().y, expected, 1e-3f);
  EXPECT_FLOAT_EQ(ball->transform().position().x, 1.0f);
  EXPECT_NEAR(rb->velocity().y, -9.81f * kDt * n, 1e-3f);
}

TEST(Bodies, GravityScaleZeroKeepsABodyWhereItIs) {
  PhysicsScene s;
  eng::GameObject* ball = s.object("Ball", {0.0f, 3.0f});
  s.body(ball, eng::RigidbodyType2D::Dynamic)->gravityScale = 0.0f;
  s.circle(ball, 0.25f);
  s.engine.runTicks(30);
  EXPECT_FLOAT_EQ(ball->transform().position().y, 3.0f);
}

TEST(Bodies, AnImpulseGivesVelocityByTheMassFromDensityOrTheMassField) {
  for (const bool autoMass : {true, false}) {
    PhysicsScene s;
    eng::GameObject* ball = s.object("Ball", {0.0f, 0.0f});
    eng::Rigidbody2D* rb = s.body(ball, eng::RigidbodyType2D::Dynamic);
    rb->useAutoMass = autoMass;
    rb->mass = 2.0f;
    rb->gravityScale = 0.0f;
    eng::CircleCollider2D* c = s.circle(ball, 0.5f);
    c->density = 4.0f;
    s.engine.tick();  // settings reach the body at the step
    const float mass = autoMass ? 4.0f * 3.14159265f * 0.25f : 2.0f;
    EXPECT_NEAR(rb->currentMass(), mass, 1e-3f) << "auto " << autoMass;
    rb->addForce({3.0f, 0.0f}, eng::ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 3.0f / mass, 1e-4f);
  }
}

TEST(Bodies, AngularVelocityIsInDegreesPerSecond) {
  PhysicsScene s;
  eng::GameObject* disc = s.object("Disc", {0.0f, 0.0f});
  eng::Rigidbody2D* rb = s.body(disc, eng::RigidbodyType2D::Dynamic);
  rb->gravityScale = 0.0f;
  rb->angularDrag = 0.0f;
  s.circle(disc, 0.5f);
  rb->setAngularVelocity(300.0f);
  EXPECT_NEAR(rb->angularVelocity(), 300.0f, 1e-3f);
  s.engine.runTicks(12);
  EXPECT_NEAR(disc->transform().rotation(), 30.0f, 1e-2f);
  EXPECT_NEAR(rb->rotation(), 30.0f, 1e-2f);
}

TEST(Bodies, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
  PhysicsScene s;
  eng::GameObject* ball = s.object("Ball", {0.0f, 0.0f});
  eng::Rigidbody2D* rb = s.body(ball, eng::RigidbodyType2D::Dynamic);
  rb->gravityScale = 0.0f;
  s.circle(ball, 0.25f);
  rb->setVelocity({1.2f, 0.0f});
  s.engine.runTicks(10);
  ball->transform().setLocalPosition(glm::vec3(-4.0f, 2.0f, 0.0f));
  s.engine.tick();
  EXPECT_NEAR(ball->transform().position().x, -4.0f + 1.2f * kDt, 1e-5f);
  EXPECT_FLOAT_EQ(ball->transform().position().y, 2.0f);
  EXPECT_NEAR(rb->velocity().x, 1.2f, 1e-5f);
}

TEST(Bodies, AKinematicBodyTurnedThroughItsTransformGetsTheVelocityToFollowIt) {
  PhysicsScene s;
  eng::GameObject* wheel = s.object("Wheel", {0.0f, 4.2f});
  eng::Rigidbody2D* rb = s.body(wheel, eng::RigidbodyType2D::Kinematic);
  eng::GameObject* bottle = s.object("Bottle", {0.0f, 5.0f}, 0.0f, &wheel->transform());
  s.circle(bottle, 0.3f);
  auto* spin = wheel->addComponent<Spinner>();
  spin->degreesPerSecond = 480.0f;
  s.engine.runTicks(30);
  EXPECT_NEAR(rb->angularVelocity(), 480.0f, 0.05f);
  // Game code owns the angle: physics never writes into it.
  EXPECT_FLOAT_EQ(wheel->transform().localRotation(), 480.0f * kDt * 30);
  // The body is one tick behind the transform (it reaches this tick's pose in the next step).
  EXPECT_NEAR(rb->rotation(), 480.0f * kDt * 29, 1e-2f);
  // The bottle's fixture rides along: a ray finds it where the body has it.
  const float a = glm::radians(rb->rotation());
  const glm::vec2 at = glm::vec2(0.0f, 4.2f) + 5.0f * glm::vec2(-std::sin(a), std::cos(a));
  const eng::RaycastHit2D hit = s.world->raycast(at - glm::vec2(0.0f, 2.0f), {0.0f, 1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit.collider->gameObject(), bottle);
  EXPECT_NEAR(hit.point.y, at.y - 0.3f, 1e-2f);

  // Stopped by game code: the body stops too, and stays where the transform is.
  spin->degreesPerSecond = 0.0f;
  s.engine.runTicks(2);
  EXPECT_FLOAT_EQ(rb->angularVelocity(), 0.0f);
  const float stopped = rb->rotation();
  s.engine.runTicks(10);
  EXPECT_FLOAT_EQ(rb->rotation(), stopped);
  EXPECT_NEAR(stopped, wheel->transform().rotation(), 1e-3f);
}

TEST(Bodies, AKinematicBodyWithItsOwnVelocityMovesItsTransform) {
  PhysicsScene s;
  eng::GameObject* lift = s.object("Lift", {0.0f, 0.0f});
  eng::Rigidbody2D* rb = s.body(lift, eng::RigidbodyType2D::Kinematic);
  s.box(lift, {1.0f, 0.2f});
  rb->setVelocity({0.0f, 2.4f});
  s.engine.runTicks(60);
  EXPECT_NEAR(lift->transform().position().y, 1.2f, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, 2.4f, 1e-5f);
}

TEST(Bodies, ATemplateSetsBodyAndColliderFields) {
  PhysicsScene s;
  const eng::Json tree = eng::Json::parse(R"({
    "name": "Disc", "position": [1, 2],
    "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0.5, "bullet": true},
      {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true, "density": 3,
       "offset": [0, 1], "material": {"friction": 0.1, "bounciness": 0.5}},
      {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]},
      {"type": "EdgeCollider2D", "points": [[-1, -1], [1, -1]]},
      {"type": "BoxCollider2D", "size": [2, 3]}
    ]})");
  eng::GameObject* o = s.engine.instantiateJson(tree);
  auto* rb = o->getComponent<eng::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FLOAT_EQ(rb->gravityScale, 0.5f);
  EXPECT_TRUE(rb->bullet);
  auto* c = o->getComponent<eng::CircleCollider2D>();
  EXPECT_FLOAT_EQ(c->radius, 0.25f);
  EXPECT_TRUE(c->isTrigger);
  EXPECT_FLOAT_EQ(c->density, 3.0f);
  EXPECT_EQ(c->offset, glm::vec2(0.0f, 1.0f));
  EXPECT_FLOAT_EQ(c->material.friction, 0.1f);
  EXPECT_FLOAT_EQ(c->material.bounciness, 0.5f);
  EXPECT_EQ(o->getComponent<eng::PolygonCollider2D>()->points.size(), 3u);
  EXPECT_EQ(o->getComponent<eng::BoxCollider2D>()->size, glm::vec2(2.0f, 3.0f));
  EXPECT_EQ(c->attachedRigidbody(), rb);
  for (const eng::Collider* each : o->getComponents<eng::Collider>()) {
    EXPECT_TRUE(each->hasShape()) << each->typeName();
  }

  // A copy gets bodies and shapes of its own.
  eng::GameObject* copy = s.engine.clone(*o);
  EXPECT_NE(copy->getComponent<eng::Rigidbody2D>()->body(), rb->body());
  EXPECT_EQ(copy->getComponent<eng::CircleCollider2D>()->attachedRigidbody(),
            copy->getComponent<eng::Rigidbody2D>());

  const eng::Json bad = eng::Json::parse(
      R"({"name": "Bad", "components": [{"type": "Rigidbody2D", "bodyType": "Flying"}]})");
  EXPECT_THROW(s.engine.instantiateJson(bad), eng::ContentError);
}

}  // namespace
