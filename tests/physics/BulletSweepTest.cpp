// Fast bullets against a wheel that game code spins through its transform: every bottle a
// bullet's path geometrically crosses must report the hit, and nothing else may.
//
// The ground truth is computed from the bullet's straight path and the bottles' swept poses:
// the wheel turns at a constant rate, so a bottle's centre runs on a circle. Shots whose path
// only grazes a bottle (within a small band around touching) are left out as undecidable.

#include <box2d/b2_common.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <iostream>
#include <map>
#include <optional>
#include <random>

#include "PhysicsTestSupport.h"

using namespace physicstest;

namespace {

constexpr float kWheelRadius = 5.0f;
constexpr glm::vec2 kWheelCentre{0.0f, 4.2f};
constexpr int kBottles = 12;
constexpr float kBulletRadius = 0.06f;
constexpr int kBulletLayer = 8;
// Penetration (or clearance) a shot must show to count as a clear hit (or a clear miss).
constexpr float kMargin = 0.02f;
// How far a reported contact point may lie beyond the bullet's rim where the path first met
// the bottle. Box2D's time of impact is found by conservative advancement, which against a
// fast-turning body can settle a little past the first touch (a tenth of a unit at most here).
constexpr float kPointTolerance = 0.2f;

enum class BottleShape { Circle, Box };

struct Spinner : eng::Component {
  float degreesPerSecond = 0.0f;
  void update() override {
    transform().setLocalRotation(transform().localRotation() +
                                 (degreesPerSecond * eng::time().deltaTime));
  }
};

struct BulletRecord {
  std::optional<eng::ObjectId> firstHit;
  glm::vec2 point{0.0f};
};

// Notes the first thing the bullet touched and removes the bullet then, as the game does.
struct BulletProbe : eng::Component {
  BulletRecord* record = nullptr;
  void onCollisionEnter(const eng::Collision& c) override {
    if (!record->firstHit) {
      record->firstHit = c.collider->id();
      record->point = c.point;
    }
    eng::engine().destroy(&gameObject());
  }
  void update() override {
    const glm::vec3 p = transform().position();
    if (p.y > 11.0f || std::abs(p.x) > 10.0f) eng::engine().destroy(&gameObject());
  }
};

struct BottleProbe : eng::Component {
  std::vector<eng::ObjectId> bulletsSeen;
  void onCollisionEnter(const eng::Collision& c) override {
    bulletsSeen.push_back(c.gameObject->id());
  }
};

struct Config {
  BottleShape shape = BottleShape::Circle;
  float spinDegreesPerSecond = 0.0f;
  eng::RigidbodyType2D wheelType = eng::RigidbodyType2D::Kinematic;
  int shots = 60;
  unsigned seed = 1;
};

struct Stats {
  int shots = 0;
  int expectedHits = 0;
  int hits = 0;
  int missed = 0;
  int wrongBottle = 0;
  int expectedClear = 0;
  int spurious = 0;
  int undecidable = 0;
  int oneSided = 0;   // the bullet heard the hit but the bottle did not
  int pointsOff = 0;  // contact point away from where the bullet met the bottle
  float worstPoint = 0.0f;
};

glm::vec2 rotate(glm::vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Slot k of the ring: up is 0 degrees, counter-clockwise.
glm::vec2 slotPosition(int k) {
  const float theta = glm::radians(360.0f / kBottles * static_cast<float>(k));
  return {-kWheelRadius * std::sin(theta), kWheelRadius * std::cos(theta)};
}

float slotAngle(int k) {
  return glm::radians(360.0f / kBottles * static_cast<float>(k));
}

struct Truth {
  // Signed gap between bullet and bottle k (negative: overlapping) at time t after firing.
  glm::vec2 p0, v;
  float wheelAngle0 = 0.0f;  // radians, the wheel body's angle when the bullet was made
  float omega = 0.0f;        // radians per second
  BottleShape shape;
  float bottleRadius = 0.35f;
  glm::vec2 bottleHalf{0.25f, 0.45f};

  glm::vec2 bullet(float t) const { return p0 + v * t; }
  float gap(int k, float t) const {
    const float a = wheelAngle0 + omega * t;
    const glm::vec2 centre = kWheelCentre + rotate(slotPosition(k), a);
    const glm::vec2 d = bullet(t) - centre;
    if (shape == BottleShape::Circle) return glm::length(d) - bottleRadius - kBulletRadius;
    // Box2D polygons carry a thin skin of b2_polygonRadius around them.
    const glm::vec2 q = glm::abs(rotate(d, -(a + slotAngle(k)))) - bottleHalf;
    const float outside = glm::length(glm::max(q, glm::vec2(0.0f)));
    const float inside = std::min(std::max(q.x, q.y), 0.0f);
    return outside + inside - kBulletRadius - b2_polygonRadius;
  }
};

struct Verdict {
  enum Kind { Hit, Clear, Undecidable } kind;
  int bottle = -1;
  float time = 0.0f;
};

// Walks the flight in steps short enough that a gap cannot change by more than a few
// millimetres between samples. Each close approach of a bottle is an episode: a hit when the
// bullet goes clearly into it, a graze when it only comes near. The first bottle the bullet
// clearly enters is the expected hit, unless something grazed it before that.
Verdict judge(const Truth& truth) {
  const float speed = glm::length(truth.v) + std::abs(truth.omega) * (kWheelRadius + 1.0f);
  const float dt = 0.002f / speed;
  const float band = kMargin + 0.004f;
  struct Episode {
    int bottle;
    float start;
    float touch = -1.0f;  // first sample overlapping
    float minGap = 1e9f;
  };
  std::vector<Episode> open(kBottles, Episode{-1, 0.0f});
  std::vector<Episode> done;
  auto close = [&](int k) {
    if (open[k].bottle >= 0) done.push_back(open[k]);
    open[k].bottle = -1;
  };
  for (float t = 0.0f; t < 1.0f; t += dt) {
    const glm::vec2 p = truth.bullet(t);
    if (p.y > 11.0f || std::abs(p.x) > 10.0f) break;
    const float fromCentre = glm::length(p - kWheelCentre);
    const bool nearRing = std::abs(fromCentre - kWheelRadius) < 1.0f;
    for (int k = 0; k < kBottles; ++k) {
      const float g = nearRing ? truth.gap(k, t) : 1e9f;
      if (g >= band) {
        close(k);
        continue;
      }
      Episode& e = open[k];
      if (e.bottle < 0) e = Episode{k, t};
      if (g < 0.0f && e.touch < 0.0f) e.touch = t;
      e.minGap = std::min(e.minGap, g);
    }
  }
  for (int k = 0; k < kBottles; ++k) close(k);

  const Episode* first = nullptr;
  for (const Episode& e : done) {
    if (e.minGap < -kMargin && (!first || e.touch < first->touch)) first = &e;
  }
  for (const Episode& e : done) {
    if (e.minGap >= -kMargin && (!first || e.start < first->touch)) return {Verdict::Undecidable};
  }
  if (!first) return {Verdict::Clear};
  return {Verdict::Hit, first->bottle, first->touch};
}

Stats fireVolley(const Config& cfg) {
  PhysicsScene scene;
  scene.world->setLayerCollision(kBulletLayer, kBulletLayer, false);
  eng::GameObject* wheel = scene.object("Wheel", kWheelCentre);
  eng::Rigidbody2D* wheelBody = scene.body(wheel, cfg.wheelType);
  wheel->addComponent<Spinner>()->degreesPerSecond = cfg.spinDegreesPerSecond;

  Truth model;
  model.shape = cfg.shape;
  std::map<eng::ObjectId, int, bool (*)(eng::ObjectId, eng::ObjectId)> bottleIndex(
      [](eng::ObjectId a, eng::ObjectId b) {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
      });
  std::vector<BottleProbe*> bottles;
  for (int k = 0; k < kBottles; ++k) {
    eng::GameObject* bottle =
        scene.object("Bottle" + std::to_string(k), slotPosition(k),
                     360.0f / kBottles * static_cast<float>(k), &wheel->transform());
    eng::Collider* c = cfg.shape == BottleShape::Circle
                           ? static_cast<eng::Collider*>(scene.circle(bottle, model.bottleRadius))
                           : scene.box(bottle, 2.0f * model.bottleHalf);
    bottleIndex[c->id()] = k;
    bottles.push_back(bottle->addComponent<BottleProbe>());
  }
  scene.engine.runTicks(2);

  std::mt19937 rng(cfg.seed);
  std::uniform_real_distribution<float> speedOf(30.0f, 120.0f), gunX(-3.0f, 3.0f),
      spread(-1.5f, 1.5f);
  std::uniform_int_distribution<int> pick(0, kBottles - 1);
  struct Shot {
    eng::ObjectId object;
    Verdict verdict;
    Truth truth;
    BulletRecord record;
  };
  std::vector<Shot> shots;
  shots.reserve(static_cast<std::size_t>(cfg.shots));  // the probes point into it
  const float omega = glm::radians(cfg.spinDegreesPerSecond);

  for (int i = 0; i < cfg.shots; ++i) {
    const float speed = speedOf(rng);
    const glm::vec2 p0(gunX(rng), -7.0f);
    const int target = pick(rng);
    const float angle0 = glm::radians(wheelBody->rotation());
    // Lead the target: where will bottle `target` be when the bullet gets there?
    float t = 0.0f;
    glm::vec2 aim{};
    for (int it = 0; it < 5; ++it) {
      aim = kWheelCentre + rotate(slotPosition(target), angle0 + omega * t);
      t = glm::length(aim - p0) / speed;
    }
    const glm::vec2 dir = glm::normalize(aim - p0);
    const glm::vec2 across(-dir.y, dir.x);
    const float reach =
        cfg.shape == BottleShape::Circle ? model.bottleRadius : glm::length(model.bottleHalf);
    aim += across * spread(rng) * (reach + kBulletRadius);
    const glm::vec2 v = glm::normalize(aim - p0) * speed;

    eng::GameObject* b = scene.object("Bullet", p0);
    b->layer = kBulletLayer;
    eng::Rigidbody2D* rb = scene.body(b, eng::RigidbodyType2D::Dynamic);
    rb->bullet = true;
    rb->gravityScale = 0.0f;
    scene.circle(b, kBulletRadius);
    rb->addForce(v * rb->currentMass(), eng::ForceMode2D::Impulse);

    Shot& s = shots.emplace_back();
    s.object = b->id();
    b->addComponent<BulletProbe>()->record = &s.record;
    s.truth = model;
    s.truth.p0 = p0;
    s.truth.v = rb->velocity();
    s.truth.wheelAngle0 = angle0;
    s.truth.omega = omega;
    s.verdict = judge(s.truth);
    scene.engine.runTicks(2);
  }
  scene.engine.runTicks(200);

  Stats st;
  for (const Shot& s : shots) {
    ++st.shots;
    const std::optional<eng::ObjectId>& hit = s.record.firstHit;
    const int hitBottle = hit ? bottleIndex.at(*hit) : -1;
    switch (s.verdict.kind) {
      case Verdict::Undecidable:
        ++st.undecidable;
        break;
      case Verdict::Clear:
        ++st.expectedClear;
        if (hit) ++st.spurious;
        break;
      case Verdict::Hit: {
        ++st.expectedHits;
        if (!hit) {
          ++st.missed;
          break;
        }
        if (hitBottle != s.verdict.bottle) {
          ++st.wrongBottle;
          break;
        }
        ++st.hits;
        const auto& seen = bottles[static_cast<std::size_t>(hitBottle)]->bulletsSeen;
        if (std::find(seen.begin(), seen.end(), s.object) == seen.end()) ++st.oneSided;
        // The point lies on the bullet's rim where its path first met the bottle.
        const glm::vec2 at = s.truth.bullet(s.verdict.time);
        const float off = glm::length(s.record.point - at) - kBulletRadius;
        st.worstPoint = std::max(st.worstPoint, off);
        if (off > kPointTolerance) ++st.pointsOff;
        break;
      }
    }
  }
  return st;
}

std::ostream& operator<<(std::ostream& os, const Stats& s) {
  return os << s.shots << " shots: " << s.expectedHits << " should hit, " << s.hits << " did, "
            << s.missed << " missed, " << s.wrongBottle << " wrong bottle; " << s.expectedClear
            << " should miss, " << s.spurious << " hit anyway; " << s.undecidable
            << " grazing left out; contact points within " << s.worstPoint
            << " of the bullet's rim";
}

class BulletSweepTest : public ::testing::TestWithParam<std::tuple<BottleShape, float>> {};

TEST_P(BulletSweepTest, EveryBottleOnTheBulletsPathReportsTheHitOnBothSides) {
  Config cfg;
  cfg.shape = std::get<0>(GetParam());
  cfg.spinDegreesPerSecond = std::get<1>(GetParam());
  cfg.shots = 72;
  cfg.seed = 1234u + static_cast<unsigned>(std::abs(cfg.spinDegreesPerSecond)) +
             (cfg.shape == BottleShape::Box ? 7u : 0u);
  const Stats st = fireVolley(cfg);
  std::cout << (cfg.shape == BottleShape::Circle ? "circle" : "box") << " bottles at "
            << cfg.spinDegreesPerSecond << " deg/s: " << st << "\n";
  // The volley must actually decide something both ways.
  EXPECT_GE(st.expectedHits, cfg.shots / 3);
  EXPECT_GE(st.expectedClear, 2);
  EXPECT_LE(st.undecidable, cfg.shots / 5);
  EXPECT_EQ(st.missed, 0);
  EXPECT_EQ(st.wrongBottle, 0);
  EXPECT_EQ(st.spurious, 0);
  EXPECT_EQ(st.oneSided, 0);
  EXPECT_EQ(st.pointsOff, 0);
}

INSTANTIATE_TEST_SUITE_P(
    SpinRates, BulletSweepTest,
    ::testing::Combine(::testing::Values(BottleShape::Circle, BottleShape::Box),
                       ::testing::Values(0.0f, 150.0f, -300.0f, 500.0f, -800.0f)));

// The same volley against a wheel that is teleported each step (a static body moved through
// its transform) loses hits: the check above would see a wheel that is not swept.
TEST(BulletSweepControl, ATeleportedWheelLetsBulletsThrough) {
  Config cfg;
  cfg.shape = BottleShape::Circle;
  cfg.spinDegreesPerSecond = 800.0f;
  cfg.wheelType = eng::RigidbodyType2D::Static;
  cfg.shots = 120;
  cfg.seed = 99u;
  const Stats st = fireVolley(cfg);
  std::cout << "teleported wheel at 800 deg/s: " << st << "\n";
  EXPECT_GT(st.missed + st.wrongBottle, 0);
}

}  // namespace
