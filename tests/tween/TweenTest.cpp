#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace {

using eng::Ease;
using eng::LoopType;
namespace tween = eng::tween;

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    eng::installRenderModule(engine);
    eng::installTweenModule(engine);
    engine.setTargetFrameRate(120);
  }
  // Ticks until `done` holds (at most `limit` ticks); returns the tick count it took.
  template <class F>
  int ticksUntil(F done, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      engine.tick();
      if (done()) return i;
    }
    return -1;
  }
  eng::Engine engine;
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_FLOAT_EQ(eng::evaluateEase(static_cast<Ease>(e), 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(eng::evaluateEase(static_cast<Ease>(e), 1.0f), 1.0f);
  }
}

TEST(EaseTest, ShapesOfTheNamedCurves) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(eng::evaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
  }
  // Out-back with the default overshoot peaks about 10 % past the end.
  float peak = 0.0f;
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, eng::evaluateEase(Ease::OutBack, i / 1e3f));
  EXPECT_NEAR(peak, 1.1f, 0.005f);
  EXPECT_EQ(eng::Tweener<float>([] { return 0.0f; }, [](const float&) {}, 1.0f).ease,
            Ease::OutQuad);
}

TEST_F(TweenTest, YoyoAndRestartLoopsEndWhereTheyShould) {
  struct Case {
    LoopType type;
    int loops;
    float expectedEnd;
  } cases[] = {{LoopType::Yoyo, 2, 0.0f},
               {LoopType::Yoyo, 3, 1.0f},
               {LoopType::Restart, 3, 1.0f},
               {LoopType::Incremental, 3, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    auto* o = engine.createObject("o");
    int steps = 0, completes = 0;
    float peak = 0.0f;
    auto t = tween::moveY(o->transform(), 1.0f, 0.1f)
                 .setEase(Ease::InCubic)
                 .setLoops(c.loops, c.type)
                 .onUpdate([&] { peak = std::max(peak, o->transform().position().y); })
                 .onStepComplete([&] { ++steps; })
                 .onComplete([&] { ++completes; });
    const int took = ticksUntil([&] { return !t.isActive(); });
    EXPECT_EQ(took, 12 * c.loops);
    EXPECT_FLOAT_EQ(o->transform().position().y, c.expectedEnd);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    if (c.type == LoopType::Yoyo) {
      EXPECT_NEAR(peak, 1.0f, 1e-4f);
    }
    engine.destroyImmediate(o);
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompletedByHandAtTheEndOfTheLoopUnderWay) {
  // 0.1 s legs: after 6 ticks the first (forward) leg runs, after 1002 ticks leg 83 (backward).
  struct Case {
    int ticks;
    float expected;
  } cases[] = {{6, 2.0f}, {1002, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    auto* o = engine.createObject("o");
    int completes = 0;
    auto t =
        tween::localMoveX(o->transform(), 2.0f, 0.1f).setLoops(-1, LoopType::Yoyo).onComplete([&] {
          ++completes;
        });
    engine.runTicks(c.ticks);
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(completes, 0);
    t.complete();
    EXPECT_FALSE(t.isActive());
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, c.expected);
    EXPECT_EQ(completes, 1);
    engine.destroyImmediate(o);
  }
}

TEST_F(TweenTest, CompleteNowJumpsToTheEndWithOrWithoutCallbacks) {
  for (bool withCallbacks : {true, false}) {
    SCOPED_TRACE(withCallbacks);
    auto* o = engine.createObject("o");
    int steps = 0, completes = 0;
    tween::scale(o->transform(), 1.3f, 0.2f)
        .setLoops(2, LoopType::Yoyo)
        .onStepComplete([&] { ++steps; })
        .onComplete([&] { ++completes; });
    engine.runTicks(5);
    EXPECT_GT(o->transform().localScale().x, 1.0f);
    EXPECT_EQ(tween::complete(&o->transform(), withCallbacks), 1);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.0f);  // a finished yoyo is back at the start
    EXPECT_EQ(completes, withCallbacks ? 1 : 0);
    EXPECT_EQ(steps, withCallbacks ? 2 : 0);
    EXPECT_FALSE(tween::isTweening(&o->transform()));
    engine.runTicks(50);
    EXPECT_EQ(completes, withCallbacks ? 1 : 0);
    engine.destroyImmediate(o);
  }
}

// Callbacks that reach back into their own tween: a step that completes it ends it once, at
// its end; a sequence callback that adds another callback keeps running safely.
TEST_F(TweenTest, CallbacksMayCompleteOrExtendTheirOwnTween) {
  for (int loops : {3, -1}) {
    SCOPED_TRACE(loops);
    auto* o = engine.createObject("o");
    int completes = 0;
    auto t = tween::moveX(o->transform(), 1.0f, 0.1f).setEase(Ease::Linear);
    t.setLoops(loops, LoopType::Restart).onStepComplete([&] { t.complete(); }).onComplete([&] {
      ++completes;
    });
    engine.runTicks(40);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(o->transform().position().x, 1.0f);
    engine.destroyImmediate(o);
  }

  auto* o = engine.createObject("o");
  std::vector<std::string> log;
  auto seq = tween::sequence(*o);
  seq.appendInterval(0.05f).appendCallback([&] {
    log.push_back("first");
    for (int i = 0; i < 16; ++i) seq.insertCallback(0.1f, [&] { log.push_back("later"); });
  });
  seq.appendInterval(0.1f);
  ticksUntil([&] { return !seq.isActive(); });
  ASSERT_EQ(log.size(), 17u);
  EXPECT_EQ(log.front(), "first");
  EXPECT_EQ(log.back(), "later");
}

TEST_F(TweenTest, KillStopsWhereItIsAndCallsNothing) {
  auto* o = engine.createObject("o");
  bool called = false;
  auto t = tween::moveX(o->transform(), 10.0f, 1.0f).setEase(Ease::Linear).onComplete([&] {
    called = true;
  });
  engine.runTicks(60);
  t.kill();
  const float at = o->transform().position().x;
  EXPECT_NEAR(at, 5.0f, 0.01f);
  engine.runTicks(120);
  EXPECT_FLOAT_EQ(o->transform().position().x, at);
  EXPECT_FALSE(called);
  EXPECT_EQ(tween::system().activeCount(), 0);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectNeverCallsBack) {
  auto* o = engine.createObject("o");
  auto* s = o->addComponent<eng::SpriteRenderer>();
  auto* other = engine.createObject("other");
  auto* doomedSprite = other->addComponent<eng::SpriteRenderer>();
  int sets = 0, callbacks = 0;
  tween::to<float>(
      *o, [] { return 0.0f; }, [&](const float&) { ++sets; }, 1.0f, 0.5f)
      .onComplete([&] { ++callbacks; })
      .onUpdate([&] { ++callbacks; });
  tween::fade(*s, 0.0f, 0.5f).onComplete([&] { ++callbacks; });
  tween::sequence(*o).appendInterval(0.2f).appendCallback([&] { ++callbacks; });
  // A tween bound to a component ends with the component, though its object lives on.
  tween::fade(*doomedSprite, 0.0f, 0.5f).onComplete([&] { ++callbacks; });

  engine.tick();
  const int setsBefore = sets, callbacksBefore = callbacks;
  EXPECT_GT(sets, 0);
  engine.destroy(o);
  engine.destroy(doomedSprite);
  engine.tick();  // the destruction takes effect at the end of this tick
  const int setsAtFlush = sets, callbacksAtFlush = callbacks;
  EXPECT_GE(setsAtFlush, setsBefore);
  EXPECT_GE(callbacksAtFlush, callbacksBefore);
  engine.runTicks(200);
  EXPECT_EQ(sets, setsAtFlush);
  EXPECT_EQ(callbacks, callbacksAtFlush);
  EXPECT_EQ(tween::system().activeCount(), 0);
}

TEST_F(TweenTest, SequenceRunsItsPartsAtTheirTimes) {
  auto* o = engine.createObject("o");
  auto* a = engine.createObject("a");
  auto* b = engine.createObject("b");
  std::vector<std::string> log;
  auto at = [&](const std::string& what) {
    log.push_back(what + "@" + std::to_string(engine.time().frameCount));
  };
  auto seq = tween::sequence(*o);
  seq.append(tween::moveX(a->transform(), 1.0f, 0.1f).onComplete([&] { at("A"); }))
      .appendInterval(0.05f)
      .appendCallback([&] { at("cb"); })
      .append(tween::moveX(b->transform(), 1.0f, 0.1f).onStart([&] { at("B"); }))
      .join(tween::moveY(b->transform(), 2.0f, 0.1f).onComplete([&] { at("C"); }))
      .insertCallback(0.05f, [&] { at("ins"); });
  seq.onComplete([&] { at("seq"); });
  EXPECT_FLOAT_EQ(seq.duration(), 0.25f);
  // A tween inside a sequence is driven by it alone.
  EXPECT_EQ(tween::system().activeCount(), 1);

  ticksUntil([&] { return !seq.isActive(); });
  EXPECT_EQ(log, (std::vector<std::string>{"ins@6", "A@12", "cb@18", "B@18", "C@30", "seq@30"}));
  EXPECT_FLOAT_EQ(a->transform().position().x, 1.0f);
  EXPECT_FLOAT_EQ(b->transform().position().x, 1.0f);
  EXPECT_FLOAT_EQ(b->transform().position().y, 2.0f);
}

TEST_F(TweenTest, RestartingSequenceReplaysItsTweensFromTheStart) {
  auto* o = engine.createObject("o");
  int callbacks = 0;
  auto seq = tween::sequence(*o);
  seq.append(tween::moveX(o->transform(), 1.0f, 0.1f).setEase(Ease::Linear)).appendCallback([&] {
    ++callbacks;
  });
  seq.setLoops(3, LoopType::Restart);
  engine.runTicks(18);  // halfway through the second loop
  EXPECT_NEAR(o->transform().position().x, 0.5f, 1e-3f);
  EXPECT_EQ(callbacks, 1);
  seq.complete(true);
  EXPECT_FLOAT_EQ(o->transform().position().x, 1.0f);
  EXPECT_EQ(callbacks, 3);
}

TEST_F(TweenTest, DelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
  auto* o = engine.createObject("o");
  tween::moveY(o->transform(), 4.0f, 0.1f).setDelay(0.1f).setEase(Ease::Linear);
  engine.runTicks(6);
  EXPECT_FLOAT_EQ(o->transform().position().y, 0.0f);
  {
    glm::vec3 p = o->transform().localPosition();
    p.y = 2.0f;
    o->transform().setLocalPosition(p);
  }
  engine.runTicks(12);  // delay over, halfway
  EXPECT_NEAR(o->transform().position().y, 3.0f, 1e-3f);
  engine.runTicks(6);
  EXPECT_FLOAT_EQ(o->transform().position().y, 4.0f);
}

TEST_F(TweenTest, ColourAndFadeOfSpritesAndLights) {
  auto* o = engine.createObject("o");
  auto* s = o->addComponent<eng::SpriteRenderer>();
  auto* l = o->addComponent<eng::Light2D>();
  l->color = eng::Color::black();
  int done = 0;
  tween::fade(*s, 0.2f, 0.1f);
  const eng::Color grey{60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1.0f};
  tween::color(*l, grey, 0.1f).setLoops(2, LoopType::Yoyo).onComplete([&] {
    ++done;
    tween::color(*l, eng::Color::black(), 0.1f);
  });
  engine.runTicks(12);
  EXPECT_FLOAT_EQ(s->color.a, 0.2f);
  EXPECT_FLOAT_EQ(s->color.r, 1.0f);
  EXPECT_NEAR(l->color.r, grey.r, 1e-6f);
  engine.runTicks(12);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(l->color.r, 0.0f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndComesBackRepeatably) {
  std::vector<glm::vec3> runs[2];
  for (auto& run : runs) {
    engine.random().seed(42);
    auto* cam = engine.createObject("cam");
    cam->transform().setLocalPosition({1.0f, 2.0f, -10.0f});
    tween::shakePosition(cam->transform(), 0.5f, {0.2f, 0.2f, 0.0f}, 10, 90.0f, false, true);
    for (int i = 0; i < 60; ++i) {
      engine.tick();
      run.push_back(cam->transform().localPosition());
      const glm::vec3 d = cam->transform().localPosition() - glm::vec3(1, 2, -10);
      EXPECT_LE(std::abs(d.x), 0.2f + 1e-5f);
      EXPECT_LE(std::abs(d.y), 0.2f + 1e-5f);
      EXPECT_FLOAT_EQ(d.z, 0.0f);
    }
    EXPECT_EQ(cam->transform().localPosition(), glm::vec3(1.0f, 2.0f, -10.0f));
    engine.destroyImmediate(cam);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0][10], runs[0][0]);
}

TEST_F(TweenTest, CallbackMayKillOrStartTweensDuringThePass) {
  auto* o = engine.createObject("o");
  eng::TweenRef second;
  auto first = tween::moveX(o->transform(), 1.0f, 0.05f).onComplete([&] {
    second.kill();
    tween::moveY(o->transform(), 1.0f, 0.05f);
  });
  second = tween::scale(o->transform(), 2.0f, 1.0f);
  engine.runTicks(6);
  EXPECT_FALSE(first.isActive());
  EXPECT_FALSE(second.isActive());
  engine.runTicks(6);
  EXPECT_FLOAT_EQ(o->transform().position().y, 1.0f);
}

}  // namespace
