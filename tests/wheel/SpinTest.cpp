#include "WheelTestSupport.h"
#include "engine/core/LogCapture.h"
#include "engine/render/SpriteRenderer.h"

using namespace wheeltest;

namespace {

class SpinTest : public WheelFixture {};

// Ticks until the wheel starts a new period (its timer goes back to 0); returns the ticks run.
int ticksToNextPeriod(eng::Engine& engine, Roulette& wheel, int limit = 2000) {
  for (int i = 1; i <= limit; ++i) {
    engine.tick();
    if (wheel.thisRotationTime == 0.0f) return i;
  }
  return -1;
}

TEST_F(SpinTest, TimedModelDrawsOnTheFirstFrameThenTurnsPerFrameForThePeriod) {
  Roulette* wheel = makeWheel({stage(0, 0, "2,2,0.5,0.5|-3,-3,1,1", "1,0")});
  wheel->maxAcceleration = 1.0f;
  wheel->InitGameStart(0);
  EXPECT_TRUE(wheel->GameIsStart);
  EXPECT_TRUE(inner(*wheel).GameIsStart);
  EXPECT_FLOAT_EQ(wheel->thisRotationTime, 100.0f);

  const float before = wheel->transform().localRotation();
  engine.tick();
  // The period boundary: a new target and period, no turn in this frame.
  EXPECT_FLOAT_EQ(wheel->targetRotationSpeed, 2.0f);
  EXPECT_FLOAT_EQ(wheel->actualRotationTime, 0.5f);
  EXPECT_FLOAT_EQ(wheel->transform().localRotation(), before);

  engine.tick();
  EXPECT_FLOAT_EQ(wheel->transform().localRotation(), before + 2.0f) << "degrees per frame";
  engine.tick();
  EXPECT_FLOAT_EQ(wheel->transform().localRotation(), before + 4.0f);

  // 0.5 s at 120 frames a second, plus the boundary frame.
  const int period = ticksToNextPeriod(engine, *wheel);
  const int next = ticksToNextPeriod(engine, *wheel);
  EXPECT_NEAR(next, 61, 1);
  EXPECT_NEAR(period, 59, 1);
}

TEST_F(SpinTest, BlendFactorIsClampedAndDirectionsFollowTheSigns) {
  struct Case {
    float maxAcceleration;
    float expectedAfterOneTurn;  // speed after the first turning frame, from rest toward 4
  };
  for (const Case c : {Case{0.0f, 0.0f}, Case{-1.0f, 0.0f}, Case{0.25f, 1.0f}, Case{1.0f, 4.0f},
                       Case{3.0f, 4.0f}}) {
    Roulette* wheel = makeWheel({stage(0, 0, "4,4,5,5|-4,-4,5,5", "1,0")});
    wheel->rotationSpeed = 0.0f;
    wheel->maxAcceleration = c.maxAcceleration;
    wheel->InitGameStart(0);
    engine.tick();  // draw
    engine.tick();  // first turn
    EXPECT_FLOAT_EQ(wheel->rotationSpeed, c.expectedAfterOneTurn) << c.maxAcceleration;
    dropWheel(wheel);
  }

  Roulette* wheel = makeWheel({stage(0, 2, "-3,-1,0.2,0.4|1,3,0.2,0.4", "1,0|1,0|1,0")});
  wheel->InitGameStart(0);
  Roulette& small = inner(*wheel);
  small.maxAcceleration = 1.0f;
  for (int i = 0; i < 600; ++i) {
    engine.tick();
    ASSERT_LE(wheel->targetRotationSpeed, -1.0f);
    ASSERT_GE(wheel->targetRotationSpeed, -3.0f);
    if (small.thisRotationTime > 0.0f) {
      ASSERT_GE(small.targetRotationSpeed, 1.0f);
      ASSERT_LE(small.targetRotationSpeed, 3.0f);
    }
  }
  EXPECT_LT(wheel->transform().localRotation(), 0.0f) << "negative speeds turn clockwise";
  EXPECT_GT(small.transform().localRotation(), 0.0f);
}

TEST_F(SpinTest, InnerWheelStartsFromRestWithTheOuterRangesAndKeepsALongPeriod) {
  // The outer period range is 200 s: the inner wheel's first period, drawn from it, outlasts the
  // 100 s timer, so the inner wheel keeps blending toward its first target instead of drawing.
  // (Position 2: an inner ring keeps the inner wheel shown.)
  Roulette* wheel = makeWheel({stage(0, 2, "5,5,200,200|-1,-1,1,1", "1,0|1,0|1,0")});
  Roulette& small = inner(*wheel);
  small.rotationSpeed = 9.0f;
  small.maxAcceleration = 1.0f;
  wheel->InitGameStart(0);
  EXPECT_FLOAT_EQ(small.rotationSpeed, 0.0f);
  EXPECT_FLOAT_EQ(small.targetRotationSpeed, 5.0f) << "drawn from the outer wheel's speeds";
  EXPECT_FLOAT_EQ(small.actualRotationTime, 200.0f);
  EXPECT_FLOAT_EQ(small.minRotationSpeed, -1.0f);
  engine.tick();
  EXPECT_FLOAT_EQ(small.rotationSpeed, 5.0f) << "turned in the first frame";
  EXPECT_GT(small.thisRotationTime, 100.0f);
}

TEST_F(SpinTest, OuterSpeedCarriesOverFromThePreviousLevel) {
  Roulette* wheel = makeWheel({stage(0, 0, "3,3,1,1|1,1,1,1", "1,0")});
  wheel->rotationSpeed = 7.5f;
  wheel->InitGameStart(0);
  EXPECT_FLOAT_EQ(wheel->rotationSpeed, 7.5f);
}

TEST_F(SpinTest, ConstantModelTurnsByAngularVelocityPerSecond) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,0")});
  wheel->complexRotation = false;
  wheel->angularVelocity = 15.0f;
  wheel->GameIsStart = true;
  const float before = wheel->transform().localRotation();
  engine.runTicks(240);
  EXPECT_NEAR(wheel->transform().localRotation() - before, 30.0f, 1e-3f);
}

TEST_F(SpinTest, StandsStillWhenNotStartedOrInAThrownObjectLevel) {
  Roulette* wheel = makeWheel({stage(0, 0, "2,2,1,1|2,2,1,1", "1,0")});
  wheel->maxAcceleration = 1.0f;
  wheel->InitGameStart(0);
  wheel->GameIsStart = false;
  engine.runTicks(30);
  EXPECT_FLOAT_EQ(wheel->transform().localRotation(), 0.0f);
  wheel->GameIsStart = true;
  wheel->HappyLevel = true;
  engine.runTicks(30);
  EXPECT_FLOAT_EQ(wheel->transform().localRotation(), 0.0f);
}

TEST_F(SpinTest, SpeedPropsTakeEffectAtTheNextPeriodAndEndWithReset) {
  Roulette* wheel = makeWheel({stage(0, 0, "2,2,0.5,0.5|1,1,0.5,0.5", "1,0")});
  wheel->maxAcceleration = 1.0f;
  wheel->InitGameStart(0);
  engine.runTicks(10);
  ASSERT_FLOAT_EQ(wheel->targetRotationSpeed, 2.0f);

  wheel->PropFast();
  EXPECT_FLOAT_EQ(wheel->speedchang, 2.0f);
  EXPECT_FLOAT_EQ(inner(*wheel).speedchang, 2.0f);
  engine.tick();
  EXPECT_FLOAT_EQ(wheel->targetRotationSpeed, 2.0f) << "the running period keeps its target";
  ticksToNextPeriod(engine, *wheel);
  EXPECT_FLOAT_EQ(wheel->targetRotationSpeed, 4.0f);
  ticksToNextPeriod(engine, *wheel);
  EXPECT_FLOAT_EQ(inner(*wheel).targetRotationSpeed, 2.0f);

  // The rules end a prop ten seconds later through a delayed call by name.
  engine.invoke(wheel, "ResetProp", 10.0f);
  engine.runTicks(1190);
  EXPECT_FLOAT_EQ(wheel->speedchang, 2.0f);
  engine.runTicks(20);
  EXPECT_FLOAT_EQ(wheel->speedchang, 1.0f);
  EXPECT_FLOAT_EQ(inner(*wheel).speedchang, 1.0f);
  ticksToNextPeriod(engine, *wheel);
  ticksToNextPeriod(engine, *wheel);
  EXPECT_FLOAT_EQ(wheel->targetRotationSpeed, 2.0f);

  wheel->PropSlow();
  ticksToNextPeriod(engine, *wheel);
  ticksToNextPeriod(engine, *wheel);
  EXPECT_FLOAT_EQ(wheel->targetRotationSpeed, 1.0f);
}

TEST_F(SpinTest, SlowPropFreezesTheDiscsAndFadesTheFrostInAndOut) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,0")});
  eng::SpriteRenderer& ice = *wheel->IceBgsprite;
  ASSERT_FLOAT_EQ(ice.color.a, 0.0f);
  wheel->PropSlow();
  EXPECT_EQ(wheel->sprite->sprite, "Sprites/Wheel/disc_frozen");
  EXPECT_EQ(inner(*wheel).sprite->sprite, "Sprites/Wheel/disc_small_frozen");
  engine.runTicks(30);
  EXPECT_GT(ice.color.a, 0.2f);
  EXPECT_LT(ice.color.a, 0.8f);
  engine.runTicks(40);
  EXPECT_FLOAT_EQ(ice.color.a, 1.0f);
  wheel->ResetProp();
  EXPECT_EQ(wheel->sprite->sprite, "Sprites/Wheel/disc");
  EXPECT_EQ(inner(*wheel).sprite->sprite, "Sprites/Wheel/disc_small");
  engine.runTicks(70);
  EXPECT_FLOAT_EQ(ice.color.a, 0.0f);
}

TEST_F(SpinTest, RaisedDiscsComeBackWhenTheNextLevelStarts) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,0")});
  eng::GameObject& small = *wheel->RouletteSmall;
  wheel->MoveBackAnim();  // not raised: nothing to do
  engine.runTicks(130);
  EXPECT_NEAR(wheel->transform().position().y, 4.2f, 1e-4f);

  wheel->MoveToTopAnim();
  engine.runTicks(60);
  EXPECT_FALSE(wheel->isMoveToTop);
  engine.runTicks(70);
  EXPECT_TRUE(wheel->isMoveToTop);
  EXPECT_NEAR(wheel->transform().position().y, 17.0f, 1e-4f);
  EXPECT_NEAR(small.transform().position().y, 17.0f, 1e-4f);

  small.transform().setPosition({3.0f, 17.0f, 0.0f});
  wheel->InitGameStart(0);
  EXPECT_FLOAT_EQ(small.transform().position().x, wheel->transform().position().x);
  engine.runTicks(130);
  EXPECT_FALSE(wheel->isMoveToTop);
  EXPECT_NEAR(wheel->transform().position().y, 4.2f, 1e-4f);
  EXPECT_EQ(small.transform().position(), wheel->transform().position());
}

TEST_F(SpinTest, BadSpinCellsStopTheSetUpNamingTheCell) {
  const std::vector<std::string> bad = {
      "2,4,1.5,3",            // no second group
      "2,4,1.5|1,2,3,4",      // three numbers
      "2,4,1.5,3|1,2,x,4",    // not a number
      "2,4,1.5,3|1,2,3,4,5",  // five numbers
      "",                     // empty
      "2;4;1.5;3|1,2,3,4",    // wrong separator
      "2,4,1.5,3|1,2,3,4|5",  // a third group
      "2,4,1,inf|1,2,3,4",    // not finite
  };
  for (const std::string& cell : bad) {
    Roulette* wheel = makeWheel({stage(0, 0, cell, "1,3")});
    try {
      wheel->InitGameStart(0);
      ADD_FAILURE() << "accepted " << cell;
    } catch (const eng::ContentError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("\"" + cell + "\"")) << cell;
    }
    EXPECT_FALSE(wheel->GameIsStart) << cell;
    EXPECT_EQ(wheel->TargetCount(), 0) << "no layout is built: " << cell;
    dropWheel(wheel);
  }
}

TEST_F(SpinTest, SpinCellsReadPointDecimalsAndSpaces) {
  Roulette* wheel = makeWheel({stage(0, 0, " 0.28, 0.46 ,3,4.5 | -0.33,-0.6,2.4,3.6", "1,0")});
  wheel->initSpeed(0);
  EXPECT_FLOAT_EQ(wheel->minRotationSpeed, 0.28f);
  EXPECT_FLOAT_EQ(wheel->maxRotationSpeed, 0.46f);
  EXPECT_FLOAT_EQ(wheel->minRotationTime, 3.0f);
  EXPECT_FLOAT_EQ(wheel->maxRotationTime, 4.5f);
  EXPECT_FLOAT_EQ(inner(*wheel).minRotationSpeed, -0.33f);
  EXPECT_FLOAT_EQ(inner(*wheel).maxRotationSpeed, -0.6f);
  EXPECT_FLOAT_EQ(inner(*wheel).minRotationTime, 2.4f);
  EXPECT_FLOAT_EQ(inner(*wheel).maxRotationTime, 3.6f);
}

TEST_F(SpinTest, ARowOutsideTheTableIsLoggedAtTheHookBoundary) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,3")});
  eng::LogCapture log;
  const bool ok = eng::Engine::guard("GameRule.init", [&] { wheel->InitGameStart(3); });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "stage row 3 is outside the table (1 rows)"));
  EXPECT_FALSE(wheel->GameIsStart);
}

}  // namespace
