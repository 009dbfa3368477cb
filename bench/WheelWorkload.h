#pragma once

// The wheel workload the peer engines run too: a kinematic wheel at (0, 4.2) turning 2 degrees
// a tick with 24 bottles and a disc as collider children, a bullet from a template every 12
// ticks, and hits handled where the game handles them, in the contact hooks after the step.
// Built from the engine's scene, components and physics world, never from Box2D directly.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/trigonometric.hpp>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace wheelbench {

constexpr int kTicks = 12000;
constexpr int kBottles = 24;
constexpr int kFireEvery = 12;
constexpr int kBottleDownTicks = 60;
constexpr int kBulletLayer = 8;

struct Counts {
  int fired = 0;
  int bottleHits = 0;
  int discHits = 0;
};

struct WheelBottle : eng::Component {
  int index = 0;
};

struct WheelDisc : eng::Component {};

// Brings knocked-down bottles back and fires, both for the step of the next tick.
struct WheelDriver : eng::Component {
  bool fire = true;
  Counts* counts = nullptr;
  const eng::Json* bulletTemplate = nullptr;
  std::vector<eng::CircleCollider2D*> bottles;
  std::vector<long> downUntil;

  void update() override {
    transform().setLocalRotation(transform().localRotation() + 2.0f);
    const long next = static_cast<long>(eng::time().frameCount) + 1;
    for (std::size_t k = 0; k < bottles.size(); ++k) {
      if (downUntil[k] != 0 && next >= downUntil[k]) {
        bottles[k]->setEnabled(true);
        downUntil[k] = 0;
      }
    }
    if (fire && next % kFireEvery == 1 && next <= kTicks) spawnBullet();
  }

  void spawnBullet() {
    eng::engine().instantiateJson(*bulletTemplate, nullptr, "WheelBullet");
    ++counts->fired;
  }

  void knockDown(int index) {
    bottles[static_cast<std::size_t>(index)]->setEnabled(false);
    downUntil[static_cast<std::size_t>(index)] =
        static_cast<long>(eng::time().frameCount) + kBottleDownTicks;
  }
};

// The bullet's side of a hit. A bullet may touch two colliders in one step: it counts once.
struct WheelBullet : eng::Component {
  static inline WheelDriver* driver = nullptr;
  bool spent = false;

  void onCollisionEnter(const eng::Collision& collision) override {
    if (spent || !collision.gameObject) return;
    if (auto* bottle = collision.gameObject->getComponent<WheelBottle>()) {
      ++driver->counts->bottleHits;
      driver->knockDown(bottle->index);
    } else if (collision.gameObject->getComponent<WheelDisc>()) {
      ++driver->counts->discHits;
    } else {
      return;
    }
    spent = true;
    eng::engine().destroy(&gameObject());
  }
};

inline eng::Json bulletTemplate() {
  return eng::Json::parse(R"({
    "name": "Bullet",
    "layer": 8,
    "position": [0, -8, 0],
    "components": [
      {"type": "Rigidbody2D", "bodyType": "Dynamic", "useAutoMass": false, "mass": 0.05,
       "gravityScale": 0, "linearDrag": 0, "angularDrag": 0, "bullet": true},
      {"type": "CircleCollider2D", "radius": 0.12},
      {"type": "WheelBullet"},
      {"type": "WheelBulletLaunch"}
    ]
  })");
}

// Sets the muzzle velocity as the bullet comes to life, as a gun does.
struct WheelBulletLaunch : eng::Component {
  void awake() override { gameObject().getComponent<eng::Rigidbody2D>()->setVelocity({0, 60}); }
};

inline void registerTypes() {
  eng::TypeRegistry::registerType<WheelBullet>("WheelBullet");
  eng::TypeRegistry::registerType<WheelBulletLaunch>("WheelBulletLaunch");
}

struct Result {
  Counts counts;
  double microsPerTick = 0.0;
};

// Runs the whole workload, with bullets (W) or the wheel alone (W0).
inline Result run(bool withBullets) {
  eng::Engine e;
  eng::installInputModule(e);
  eng::installPhysicsModule(e);
  registerTypes();
  e.setTargetFrameRate(120);
  eng::PhysicsWorld& world = *e.system<eng::PhysicsWorld>();
  world.setGravity({0.0f, 0.0f});
  world.setLayerCollision(kBulletLayer, kBulletLayer, false);

  Result result;
  const eng::Json bullet = bulletTemplate();
  eng::GameObject* wheel = e.createObject("Wheel");
  wheel->transform().setLocalPosition(glm::vec3(0.0f, 4.2f, 0.0f));
  wheel->addComponent<eng::Rigidbody2D>()->setBodyType(eng::RigidbodyType2D::Kinematic);
  eng::GameObject* disc = e.createObject("Disc", &wheel->transform());
  disc->addComponent<eng::CircleCollider2D>()->radius = 4.0f;
  disc->addComponent<WheelDisc>();
  auto* driver = wheel->addComponent<WheelDriver>();
  driver->fire = withBullets;
  driver->counts = &result.counts;
  driver->bulletTemplate = &bullet;
  WheelBullet::driver = driver;
  for (int k = 0; k < kBottles; ++k) {
    const float theta = glm::radians(15.0f * static_cast<float>(k));
    eng::GameObject* b = e.createObject("Bottle", &wheel->transform());
    b->transform().setLocalPosition(
        glm::vec3(-5.0f * std::sin(theta), 5.0f * std::cos(theta), 0.0f));
    auto* c = b->addComponent<eng::CircleCollider2D>();
    c->radius = 0.45f;
    b->addComponent<WheelBottle>()->index = k;
    driver->bottles.push_back(c);
    driver->downUntil.push_back(0);
  }
  // Tick 1's turn and bullet are in place before the first step, like every later one's.
  wheel->transform().setLocalRotation(2.0f);
  if (withBullets) driver->spawnBullet();

  const auto t0 = std::chrono::steady_clock::now();
  for (int tick = 1; tick <= kTicks; ++tick) e.tick();
  const auto t1 = std::chrono::steady_clock::now();
  result.microsPerTick = std::chrono::duration<double, std::micro>(t1 - t0).count() / kTicks;
  WheelBullet::driver = nullptr;
  return result;
}

inline std::string describe(const char* name, const Result& r) {
  char line[160];
  std::snprintf(line, sizeof line, "%s: %.2f us/tick, fired %d, bottle hits %d, disc hits %d", name,
                r.microsPerTick, r.counts.fired, r.counts.bottleHits, r.counts.discHits);
  return line;
}

}  // namespace wheelbench
