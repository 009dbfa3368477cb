// Frame time of the busiest physics the game makes: the wheel spinning through its transform
// with 24 bottles on its rim, and 50 bullets in flight. The bullets bounce inside a walled
// arena (they do not meet each other), so the load stays the same from tick to tick.

#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <random>

#include "engine/app/AppOptions.h"
#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

struct Spinner : eng::Component {
  float degreesPerSecond = 480.0f;
  void update() override {
    transform().setLocalRotation(transform().localRotation() +
                                 (degreesPerSecond * eng::time().deltaTime));
  }
};

struct Hits : eng::Component {
  static inline long count = 0;
  void onCollisionEnter(const eng::Collision&) override { ++count; }
};

void buildScene(eng::Engine& e, int bottles, int bullets) {
  eng::installInputModule(e);
  eng::installPhysicsModule(e);
  e.setTargetFrameRate(120);
  eng::PhysicsWorld& world = *e.system<eng::PhysicsWorld>();
  world.setGravity({0.0f, 0.0f});
  world.setLayerCollision(8, 8, false);

  eng::GameObject* arena = e.createObject("Arena");
  auto* walls = arena->addComponent<eng::EdgeCollider2D>();
  walls->points = {{-7, -11}, {7, -11}, {7, 11}, {-7, 11}, {-7, -11}};
  walls->material.bounciness = 1.0f;
  walls->material.friction = 0.0f;

  eng::GameObject* wheel = e.createObject("Roulette");
  wheel->transform().setLocalPosition(glm::vec3(0.0f, 4.2f, 0.0f));
  wheel->addComponent<eng::Rigidbody2D>()->setBodyType(eng::RigidbodyType2D::Kinematic);
  wheel->addComponent<Spinner>();
  for (int k = 0; k < bottles; ++k) {
    const float theta = 360.0f / static_cast<float>(bottles) * static_cast<float>(k);
    eng::GameObject* bottle = e.createObject("Bottle", &wheel->transform());
    bottle->transform().setLocalPosition(
        glm::vec3(-5.0f * std::sin(glm::radians(theta)), 5.0f * std::cos(glm::radians(theta)), 0));
    bottle->transform().setLocalRotation(theta);
    auto* box = bottle->addComponent<eng::BoxCollider2D>();
    box->size = {0.4f, 0.8f};
    box->material.bounciness = 1.0f;
    bottle->addComponent<Hits>();
  }

  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-6.0f, 6.0f), angle(0.0f, 6.2831853f), speed(30, 120);
  for (int i = 0; i < bullets; ++i) {
    eng::GameObject* b = e.createObject("Bullet");
    b->layer = 8;
    b->transform().setLocalPosition(glm::vec3(x(rng), -9.0f, 0.0f));
    auto* rb = b->addComponent<eng::Rigidbody2D>();
    rb->bullet = true;
    rb->gravityScale = 0.0f;
    auto* c = b->addComponent<eng::CircleCollider2D>();
    c->radius = 0.06f;
    c->material.bounciness = 1.0f;
    c->material.friction = 0.0f;
    const float a = angle(rng);
    rb->setVelocity(speed(rng) * glm::vec2(std::cos(a), std::sin(a)));
  }
  e.runTicks(10);
}

void BM_WheelWithBottlesAndBullets(benchmark::State& state) {
  eng::Engine e;
  buildScene(e, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Hits::count = 0;
  for (auto _ : state) e.tick();
  state.counters["contacts/tick"] = benchmark::Counter(static_cast<double>(Hits::count) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WheelWithBottlesAndBullets)->Args({24, 50})->Args({24, 0})->Args({12, 50});

}  // namespace

BENCHMARK_MAIN();
