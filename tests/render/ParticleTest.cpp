#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

namespace {

using namespace rendertest;

class ParticleTest : public RenderFixture {
 protected:
  eng::ParticleSystem* makeBurst(eng::Transform* parent = nullptr) {
    auto* o = engine.createObject("burst", parent);
    auto* ps = o->addComponent<eng::ParticleSystem>();
    ps->duration = 0.5f;
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, 12}, {0.25f, 6}};
    ps->startLifetime = {0.3f, 0.3f};
    ps->startSpeed = {2.0f, 4.0f};
    ps->shape = eng::ParticleSystem::Shape::Circle;
    ps->gravity = 9.8f;
    ps->stopAction = eng::ParticleSystem::StopAction::Destroy;
    ps->Play();
    return ps;
  }
};

TEST_F(ParticleTest, BurstsPlayForTheDurationThenTheEffectCleansUp) {
  makeCamera();
  auto* ps = makeBurst();
  eng::Ref<eng::GameObject> ref(&ps->gameObject());
  engine.tick();
  EXPECT_EQ(ps->particleCount(), 12);
  EXPECT_TRUE(ps->isPlaying());
  engine.runTicks(30);  // 0.258 s: the second burst is out
  EXPECT_EQ(ps->particleCount(), 18);
  engine.runTicks(30);  // the first burst has died (0.3 s), the second not yet
  EXPECT_EQ(ps->particleCount(), 6);
  EXPECT_FALSE(ps->isEmitting());
  int ticks = 0;
  while (!ref.isNull() && ticks < 240) {
    engine.tick();
    ++ticks;
  }
  EXPECT_TRUE(ref.isNull());
  EXPECT_LT(ticks, 240);
}

TEST_F(ParticleTest, ADetachedEffectOutlivesWhatMadeIt) {
  makeCamera();
  auto* parent = engine.createObject("target");
  parent->transform().setLocalPosition({1, 2, 0});
  auto* ps = makeBurst(&parent->transform());
  ps->gameObject().transform().setParent(nullptr);
  eng::Ref<eng::GameObject> effect(&ps->gameObject());
  engine.destroy(parent);
  engine.runTicks(3);
  ASSERT_FALSE(effect.isNull());
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_NEAR(ps->bounds().center.x, 1.0f, 1.0f);
}

TEST_F(ParticleTest, ASeededRunRepeatsItsParticles) {
  eng::Bounds runs[2];
  for (auto& b : runs) {
    engine.random().seed(7);
    auto* ps = makeBurst();
    engine.runTicks(10);
    b = ps->bounds();
    engine.destroyImmediate(&ps->gameObject());
  }
  EXPECT_EQ(runs[0].center, runs[1].center);
  EXPECT_EQ(runs[0].size, runs[1].size);
  EXPECT_GT(runs[0].size.x, 0.5f);
}

TEST_F(ParticleTest, LoopingEmitsAtItsRateAndStopLetsParticlesFinish) {
  auto* o = engine.createObject("smoke");
  auto* ps = o->addComponent<eng::ParticleSystem>();
  ps->looping = true;
  ps->rateOverTime = 60.0f;
  ps->startLifetime = {10.0f, 10.0f};
  ps->maxParticles = 1000;
  ps->Play();
  engine.runTicks(240);  // 2 s at 60 per second, across cycles of 1 s
  EXPECT_NEAR(ps->particleCount(), 120, 1);
  ps->Stop();
  engine.runTicks(10);
  EXPECT_TRUE(ps->isPlaying());  // until the last particle dies
  EXPECT_NEAR(ps->particleCount(), 120, 1);
  ps->Clear();
  engine.tick();
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, ParticlesAreDrawnWhereTheyAre) {
  ASSERT_TRUE(openDevice());
  makeCamera();
  auto* o = engine.createObject("dot");
  o->transform().setLocalPosition({2, 3, 0});
  auto* ps = o->addComponent<eng::ParticleSystem>();
  ps->texture = "Sprites/Test/white";
  ps->startSpeed = {0, 0};
  ps->startSize = {2, 2};
  ps->startColor = {0, 1, 0, 1};
  ps->endColor = {0, 1, 0, 1};
  ps->rateOverTime = 0;
  ps->Emit(1);
  drawFrame();
  expectColour(atWorld(2, 3), {0, 255, 0, 255});
  expectColour(atWorld(-2, 3), {0, 0, 0, 255});
}

}  // namespace
