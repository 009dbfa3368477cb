#include <cmath>
#include <functional>

#include "PhysicsTestSupport.h"

using namespace physicstest;

namespace {

float hitX(eng::PhysicsWorld& w, float y) {
  const eng::RaycastHit2D hit = w.raycast({-20.0f, y}, {1.0f, 0.0f}, 40.0f);
  return hit ? hit.point.x : 99.0f;
}

TEST(Hierarchy, AChildColliderRidesOnTheNearestAncestorBodyWithItsPoseAndScale) {
  PhysicsScene s;
  eng::GameObject* root = s.object("Root", {0.0f, 0.0f});
  eng::GameObject* cart = s.object("Cart", {1.0f, 2.0f}, 0.0f, &root->transform());
  eng::Rigidbody2D* rb = s.body(cart, eng::RigidbodyType2D::Kinematic);
  s.circle(cart, 0.5f);
  // Two levels down, turned and stretched: a 1 x 0.5 box becomes 0.5 wide and 2 tall.
  eng::GameObject* arm = s.object("Arm", {2.0f, 0.0f}, 45.0f, &cart->transform());
  eng::GameObject* plate = s.object("Plate", {0.0f, 0.0f}, 45.0f, &arm->transform());
  plate->transform().setLocalScale(glm::vec3(2.0f, 1.0f, 1.0f));
  eng::BoxCollider2D* plateCollider = s.box(plate, {1.0f, 0.5f});
  EXPECT_EQ(plateCollider->attachedRigidbody(), rb);

  // The plate's centre is at (3, 2); it spans x 2.75..3.25 and y 1..3.
  EXPECT_NEAR(hitX(*s.world, 2.0f), 0.5f, 1e-3f);  // the cart's own circle comes first
  EXPECT_NEAR(hitX(*s.world, 2.9f), 2.75f, 1e-2f);
  EXPECT_FLOAT_EQ(hitX(*s.world, 3.1f), 99.0f);

  // The body moves: the plate goes with it without being rebuilt.
  const b2Fixture* before = plateCollider->fixtures().front();
  {
    glm::vec3 p = cart->transform().localPosition();
    p.y = 3.0f;
    cart->transform().setLocalPosition(p);
  }
  s.engine.tick();
  EXPECT_EQ(plateCollider->fixtures().front(), before);
  EXPECT_NEAR(hitX(*s.world, 3.9f), 2.75f, 1e-2f);

  // The plate moves within its body: its fixture is rebuilt where it now is.
  {
    glm::vec3 p = arm->transform().localPosition();
    p.x = 4.0f;
    arm->transform().setLocalPosition(p);
  }
  s.engine.tick();
  EXPECT_NEAR(hitX(*s.world, 3.9f), 4.75f, 1e-2f);
}

TEST(Hierarchy, ACollidersBodyFollowsBodiesAddedAndRemovedAboveIt) {
  PhysicsScene s;
  eng::GameObject* crate = s.object("Crate", {0.0f, 5.0f});
  eng::GameObject* lid = s.object("Lid", {0.0f, 0.5f}, 0.0f, &crate->transform());
  eng::BoxCollider2D* lidCollider = s.box(lid, {1.0f, 0.2f});
  // Without a body above it the collider is static, and game code may still move it.
  EXPECT_EQ(lidCollider->attachedRigidbody(), nullptr);
  EXPECT_TRUE(lidCollider->hasShape());
  s.engine.runTicks(10);
  EXPECT_FLOAT_EQ(crate->transform().position().y, 5.0f);
  {
    glm::vec3 p = crate->transform().localPosition();
    p.x = 3.0f;
    crate->transform().setLocalPosition(p);
  }
  s.engine.tick();
  EXPECT_NEAR(hitX(*s.world, 5.5f), 2.5f, 1e-2f);

  // A body added above takes the collider along: its mass counts and it falls.
  eng::Rigidbody2D* rb = s.body(crate, eng::RigidbodyType2D::Dynamic);
  EXPECT_EQ(lidCollider->attachedRigidbody(), rb);
  EXPECT_NEAR(rb->currentMass(), 0.2f, 1e-4f);
  s.engine.runTicks(60);
  EXPECT_LT(crate->transform().position().y, 4.0f);

  // Taken away again, the collider is static where it was left.
  s.engine.destroy(rb);
  s.engine.tick();
  EXPECT_EQ(lidCollider->attachedRigidbody(), nullptr);
  const float y = crate->transform().position().y;
  s.engine.runTicks(10);
  EXPECT_FLOAT_EQ(crate->transform().position().y, y);
  EXPECT_NEAR(hitX(*s.world, y + 0.5f), 2.5f, 1e-2f);
}

// A collider whose settings and pose in its body stay the same is not looked at again in full
// at every step; each change it depends on must still reach its fixtures.
TEST(Hierarchy, AColliderLeftAloneStillFollowsEveryChangeItsShapeDependsOn) {
  struct Scene {
    PhysicsScene s;
    eng::GameObject* root = s.object("Root", {0.0f, 0.0f});
    eng::Rigidbody2D* rootBody = s.body(root, eng::RigidbodyType2D::Kinematic);
    eng::GameObject* cart = s.object("Cart", {0.0f, 0.0f}, 0.0f, &root->transform());
    eng::Rigidbody2D* cartBody = s.body(cart, eng::RigidbodyType2D::Kinematic);
    eng::GameObject* mount = s.object("Mount", {0.0f, 0.0f}, 0.0f, &cart->transform());
    eng::GameObject* arm = s.object("Arm", {2.0f, 0.0f}, 0.0f, &mount->transform());
    eng::CircleCollider2D* circle = s.circle(arm, 0.5f);
    eng::GameObject* other = s.object("Other", {0.0f, 10.0f});
    eng::Rigidbody2D* otherBody = s.body(other, eng::RigidbodyType2D::Kinematic);
  };
  struct Case {
    const char* change;
    std::function<eng::Rigidbody2D*(Scene&)> apply;  // the body the collider rides on after
    float y;                                         // where the shape is now
    float left;                                      // and its left edge there
  };
  const Case cases[] = {
      {"nothing", [](Scene& c) { return c.cartBody; }, 0.0f, 1.5f},
      {"a body added between",
       [](Scene& c) { return c.s.body(c.mount, eng::RigidbodyType2D::Kinematic); }, 0.0f, 1.5f},
      {"its body removed",
       [](Scene& c) {
         c.s.engine.destroy(c.cartBody);
         return c.rootBody;
       },
       0.0f, 1.5f},
      {"moved to another body, local pose kept",
       [](Scene& c) {
         c.arm->transform().setParent(&c.other->transform(), false);
         return c.otherBody;
       },
       10.0f, 1.5f},
      {"its body's parent scaled",
       [](Scene& c) {
         c.root->transform().setLocalScale(glm::vec3(2.0f));
         return c.cartBody;
       },
       0.0f, 3.0f},
      {"a transform between turned",
       [](Scene& c) {
         c.mount->transform().setLocalRotation(90.0f);
         return c.cartBody;
       },
       2.0f, -0.5f},
      {"a collider made and one removed elsewhere, then a transform between turned",
       [](Scene& c) {
         eng::GameObject* extra = c.s.object("Extra", {5.0f, 5.0f});
         c.s.circle(extra, 0.2f);
         c.s.engine.destroy(extra);
         c.s.engine.runTicks(2);
         c.mount->transform().setLocalRotation(90.0f);
         return c.cartBody;
       },
       2.0f, -0.5f},
      {"its radius changed",
       [](Scene& c) {
         c.circle->radius = 1.0f;
         return c.cartBody;
       },
       0.0f, 1.0f},
      {"its offset changed",
       [](Scene& c) {
         c.circle->offset = {1.0f, 0.0f};
         return c.cartBody;
       },
       0.0f, 2.5f},
  };
  for (const Case& k : cases) {
    Scene c;
    c.s.engine.runTicks(3);
    ASSERT_EQ(c.circle->attachedRigidbody(), c.cartBody);
    eng::Rigidbody2D* expected = k.apply(c);
    // A destroyed body goes at the end of its tick; the step after finds the next one up.
    c.s.engine.runTicks(2);
    EXPECT_EQ(c.circle->attachedRigidbody(), expected) << k.change;
    EXPECT_NEAR(hitX(*c.s.world, k.y), k.left, 1e-2f) << k.change;
  }
}

TEST(Hierarchy, ADeactivatedSubtreeLeavesTheWorldAndComesBack) {
  PhysicsScene s;
  eng::GameObject* wheel = s.object("Wheel", {0.0f, 0.0f});
  s.body(wheel, eng::RigidbodyType2D::Kinematic);
  eng::GameObject* bottle = s.object("Bottle", {0.0f, 5.0f}, 0.0f, &wheel->transform());
  s.circle(bottle, 0.3f);
  EXPECT_TRUE(s.world->raycast({0, 0}, {0, 1}));
  bottle->setActive(false);
  EXPECT_FALSE(s.world->raycast({0, 0}, {0, 1}));
  bottle->setActive(true);
  EXPECT_TRUE(s.world->raycast({0, 0}, {0, 1}));
  wheel->setActive(false);
  EXPECT_EQ(s.world->bodyCount(), 0u);
  EXPECT_FALSE(s.world->raycast({0, 0}, {0, 1}));
}

// A box is solid where its frame puts it, mirrored or turned, and one too thin to keep has no
// shape at all (Box2D would otherwise put a stand-in box there).
TEST(Hierarchy, ABoxIsSolidUnderAnyFrameAndATooThinOneHasNoShape) {
  struct Case {
    const char* name;
    glm::vec3 scale;
    float rotation;
    glm::vec2 size;
    bool solid;
  } cases[] = {
      {"plain", {1, 1, 1}, 0.0f, {2.0f, 1.0f}, true},
      {"mirrored", {-1, 1, 1}, 0.0f, {2.0f, 1.0f}, true},
      {"mirrored both ways", {-1, -2, 1}, 30.0f, {2.0f, 1.0f}, true},
      {"turned and stretched", {3, 0.5f, 1}, 45.0f, {1.0f, 1.0f}, true},
      {"no width", {1, 1, 1}, 0.0f, {0.0f, 1.0f}, false},
      {"thinner than a weld", {1, 1, 1}, 0.0f, {0.001f, 5.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene s;
    eng::GameObject* o = s.object("Box", {5.0f, 5.0f}, c.rotation);
    o->transform().setLocalScale(c.scale);
    eng::BoxCollider2D* box = s.box(o, c.size);
    s.engine.tick();
    EXPECT_EQ(box->hasShape(), c.solid);
    EXPECT_EQ(box->overlapPoint({5.0f, 5.0f}), c.solid);
    EXPECT_FALSE(box->overlapPoint({5.0f, 9.0f}));
    if (c.solid) {
      EXPECT_EQ(box->fixtures().size(), 1u);
    }
  }
}

TEST(Hierarchy, AConcavePolygonIsSolidWhereItIsAndOpenInItsNotch) {
  PhysicsScene s;
  eng::GameObject* ell = s.object("Ell", {0.0f, 0.0f});
  auto* poly = ell->addComponent<eng::PolygonCollider2D>();
  // An L: the notch is the square x 1..2, y 1..2. Wound clockwise on purpose.
  poly->points = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  s.engine.tick();
  EXPECT_TRUE(poly->hasShape());
  EXPECT_TRUE(poly->overlapPoint({0.5f, 1.5f}));
  EXPECT_TRUE(poly->overlapPoint({1.5f, 0.5f}));
  EXPECT_FALSE(poly->overlapPoint({1.5f, 1.5f}));
  const eng::RaycastHit2D down = s.world->raycast({1.5f, 5.0f}, {0.0f, -1.0f});
  ASSERT_TRUE(down);
  EXPECT_NEAR(down.point.y, 1.0f, 1e-3f);
}

TEST(Hierarchy, AnEdgeStopsABallFromEitherSide) {
  for (const float from : {3.0f, -3.0f}) {
    PhysicsScene s;
    s.world->setGravity({0.0f, from > 0 ? -9.81f : 9.81f});
    eng::GameObject* border = s.object("Border", {0.0f, 0.0f});
    border->addComponent<eng::EdgeCollider2D>()->points = {{-3, 0}, {0, 0.5f}, {3, 0}};
    eng::GameObject* ball = s.object("Ball", {1.5f, from});
    s.body(ball, eng::RigidbodyType2D::Dynamic);
    s.circle(ball, 0.2f);
    s.engine.runTicks(120);
    // Still on its own side of the line (whose height is 0.5 - |x| / 6).
    const glm::vec3 p = ball->transform().position();
    const float line = 0.5f - std::abs(p.x) / 6.0f;
    EXPECT_GT((p.y - line) * from, 0.0f) << "from " << from;
    EXPECT_LT(std::abs(p.y - line), 0.5f) << "from " << from;
  }
}

TEST(Hierarchy, ABodyRemovedUnderAShapelessColliderLeavesItNothingToPointAt) {
  PhysicsScene s;
  eng::GameObject* bottle = s.object("Bottle", {0.0f, 0.0f});
  eng::Rigidbody2D* rb = s.body(bottle, eng::RigidbodyType2D::Kinematic);
  eng::BoxCollider2D* box = s.box(bottle, {1.0f, 1.0f});
  // Shrunk to nothing, as a pop leaves it: the collider has no fixture on the body.
  bottle->transform().setLocalScale(glm::vec3(0.0f, 0.0f, 1.0f));
  s.engine.tick();
  ASSERT_FALSE(box->hasShape());
  ASSERT_EQ(box->attachedRigidbody(), rb);
  s.engine.destroy(rb);
  s.engine.tick();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // Grown back, it stands on its own as a static collider.
  bottle->transform().setLocalScale(glm::vec3(1.0f));
  s.engine.runTicks(2);
  EXPECT_TRUE(box->hasShape());
  EXPECT_NEAR(hitX(*s.world, 0.0f), -0.5f, 1e-2f);
}

}  // namespace
