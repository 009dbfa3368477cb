#include <cmath>

#include "PhysicsTestSupport.h"

using namespace physicstest;

namespace {

// A column of colliders above the origin, a circle to its right:
//   y=3 trigger circle, y=5 box (layer 0), y=8 box (layer 4), y=11 box on the ignore layer.
struct RayScene : PhysicsScene {
  eng::GameObject* trigger = object("Trigger", {0.0f, 3.0f});
  eng::GameObject* near = object("Near", {0.0f, 5.0f});
  eng::GameObject* far = object("Far", {0.0f, 8.0f});
  eng::GameObject* hidden = object("Hidden", {0.0f, 11.0f});
  eng::GameObject* side = object("Side", {3.0f, 0.0f});
  RayScene() {
    circle(trigger, 0.5f)->isTrigger = true;
    box(near, {1.0f, 1.0f});
    box(far, {1.0f, 1.0f});
    far->layer = 4;
    box(hidden, {1.0f, 1.0f});
    hidden->layer = eng::PhysicsWorld::kIgnoreRaycastLayer;
    circle(side, 0.5f);
  }
};

struct RayCase {
  const char* name;
  glm::vec2 origin, direction;
  float distance;
  std::uint32_t mask;
  bool hitTriggers;
  const char* expected;  // nullptr: no hit
  float expectedDistance;
};

TEST(Raycast, FindsTheClosestColliderThatTheMaskAndTriggerSettingAllow) {
  const float inf = eng::PhysicsWorld::kUnlimited;
  const std::uint32_t all = eng::PhysicsWorld::kAllLayers;
  const std::uint32_t dflt = eng::PhysicsWorld::kDefaultRaycastLayers;
  const RayCase cases[] = {
      {"skips the trigger", {0, 0}, {0, 1}, inf, dflt, false, "Near", 4.5f},
      {"direction need not be unit", {0, 0}, {0, 7}, inf, dflt, false, "Near", 4.5f},
      {"hits triggers when asked", {0, 0}, {0, 1}, inf, dflt, true, "Trigger", 2.5f},
      {"layer mask", {0, 0}, {0, 1}, inf, 1u << 4, false, "Far", 7.5f},
      {"ignore layer is off by default", {0, 10}, {0, 1}, inf, dflt, false, nullptr, 0.0f},
      {"ignore layer seen with every layer", {0, 10}, {0, 1}, inf, all, false, "Hidden", 0.5f},
      {"sideways", {0, 0}, {1, 0}, inf, dflt, false, "Side", 2.5f},
      {"nothing that way", {0, 0}, {-1, 0}, inf, dflt, false, nullptr, 0.0f},
      {"too short", {0, 0}, {0, 1}, 4.4f, dflt, false, nullptr, 0.0f},
      {"just long enough", {0, 0}, {0, 1}, 4.6f, dflt, false, "Near", 4.5f},
      {"empty mask", {0, 0}, {0, 1}, inf, 0u, false, nullptr, 0.0f},
      {"no direction", {0, 0}, {0, 0}, inf, dflt, false, nullptr, 0.0f},
      {"starting inside skips that collider", {0, 5}, {0, 1}, inf, dflt, false, "Far", 2.5f},
  };
  RayScene s;
  for (const RayCase& c : cases) {
    s.world->setQueriesHitTriggers(c.hitTriggers);
    const eng::RaycastHit2D hit = s.world->raycast(c.origin, c.direction, c.distance, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit) << c.name;
      continue;
    }
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit.collider->gameObject().name, c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f) << c.name;
    const glm::vec2 dir =
        c.direction / std::sqrt(c.direction.x * c.direction.x + c.direction.y * c.direction.y);
    EXPECT_NEAR(hit.point.x, c.origin.x + dir.x * c.expectedDistance, 1e-3f) << c.name;
    EXPECT_NEAR(hit.point.y, c.origin.y + dir.y * c.expectedDistance, 1e-3f) << c.name;
    // The surface faces back along the ray.
    EXPECT_NEAR(hit.normal.x, -dir.x, 1e-3f) << c.name;
    EXPECT_NEAR(hit.normal.y, -dir.y, 1e-3f) << c.name;
    if (std::isfinite(c.distance)) {
      EXPECT_NEAR(hit.fraction, hit.distance / c.distance, 1e-4f) << c.name;
    }
  }
}

TEST(Raycast, AllHitsComeNearestFirst) {
  RayScene s;
  const auto hits = s.world->raycastAll({0, 0}, {0, 1});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject().name, "Near");
  EXPECT_EQ(hits[1].collider->gameObject().name, "Far");
  s.world->setQueriesHitTriggers(true);
  const auto withTrigger = s.world->raycastAll({0, 0}, {0, 1}, 20.0f, 1u);
  ASSERT_EQ(withTrigger.size(), 2u);
  EXPECT_EQ(withTrigger[0].collider->gameObject().name, "Trigger");
  EXPECT_EQ(withTrigger[1].collider->gameObject().name, "Near");
}

TEST(Raycast, AKeptHitReadsEmptyOnceItsColliderIsGone) {
  RayScene s;
  const eng::RaycastHit2D hit = s.world->raycast({0, 0}, {0, 1});
  ASSERT_TRUE(hit);
  s.engine.destroy(s.near);
  EXPECT_TRUE(hit);  // still there until the frame ends
  s.engine.tick();
  EXPECT_FALSE(hit);
  EXPECT_EQ(s.world->raycast({0, 0}, {0, 1}).collider->gameObject().name, "Far");
}

TEST(Raycast, SeesABodyWhereItsStepLeftIt) {
  PhysicsScene s;
  eng::GameObject* ball = s.object("Ball", {0.0f, 5.0f});
  eng::Rigidbody2D* rb = s.body(ball, eng::RigidbodyType2D::Dynamic);
  s.circle(ball, 0.5f);
  s.engine.runTicks(60);
  const eng::RaycastHit2D hit = s.world->raycast({0, -10}, {0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.rigidbody.get(), rb);
  EXPECT_NEAR(hit.point.y, ball->transform().position().y - 0.5f, 1e-3f);
  EXPECT_LT(ball->transform().position().y, 4.0f);
}

}  // namespace
