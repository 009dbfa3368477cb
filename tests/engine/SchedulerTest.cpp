#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/LogCapture.h"

using namespace enginetest;

namespace {

class SchedulerTest : public ::testing::Test, public EngineFixture {};

struct Counter : eng::Component {
  int ticks = 0;
  std::vector<std::int64_t> frames;
  eng::Routine count(int steps, double wait) {
    for (int i = 0; i < steps; ++i) {
      frames.push_back(eng::engine().time().frameCount);
      ++ticks;
      co_await eng::WaitSeconds{wait};
    }
  }
  eng::Routine failing() {
    co_await eng::NextFrame{};
    throw std::runtime_error("routine broke");
  }
};

TEST_F(SchedulerTest, NamedDelayedCallRunsOnceWhenDueAndCanBeCancelled) {
  auto* rec = engine.createObject("o")->addComponent<Recorder>();
  engine.invoke(rec, "Ping", 0.5f);
  engine.invoke(rec, "Ping", 0.25f);
  engine.cancelInvoke(rec, "Ping");
  EXPECT_FALSE(engine.isInvoking(rec, "Ping"));
  engine.invoke(rec, "Ping", 0.5f);
  engine.runTicks(59);
  EXPECT_EQ(rec->calls, 0);
  engine.runTicks(1);
  EXPECT_EQ(rec->calls, 1);
  engine.runTicks(120);
  EXPECT_EQ(rec->calls, 1);
}

TEST_F(SchedulerTest, CallsAndRoutinesOfADestroyedOwnerNeverRun) {
  auto* o = engine.createObject("o");
  auto* rec = o->addComponent<Recorder>();
  auto* counter = o->addComponent<Counter>();
  engine.invoke(rec, "Ping", 0.1f);
  engine.startRoutine(counter, "count", counter->count(100, 0.01));
  EXPECT_EQ(counter->ticks, 1) << "a routine runs at once up to its first wait";
  engine.destroy(o);
  engine.tick();
  engine.runTicks(60);
  EXPECT_EQ(engine.scheduler().routineCount(), 0u);
  // Had anything run after the destruction, ASan would report a use after free here.
  EXPECT_EQ(journal().back(), "o.onDestroy");
}

TEST_F(SchedulerTest, RoutineWaitsGameTimeAndStopsByName) {
  auto* counter = engine.createObject("o")->addComponent<Counter>();
  engine.startRoutine(counter, "count", counter->count(10, 0.1));
  engine.runTicks(12);  // 0.1 s at 120 Hz
  ASSERT_EQ(counter->ticks, 2);
  EXPECT_EQ(counter->frames[1] - counter->frames[0], 12);
  engine.stopRoutine(counter, "count");
  engine.runTicks(100);
  EXPECT_EQ(counter->ticks, 2);
}

TEST_F(SchedulerTest, FailingRoutineAndCallAreLoggedAndTheFrameGoesOn) {
  eng::LogCapture log;
  auto* o = engine.createObject("o");
  auto* counter = o->addComponent<Counter>();
  auto* rec = o->addComponent<Recorder>();
  engine.startRoutine(counter, "failing", counter->failing());
  engine.invoke(rec, "Fail", 0.0f);
  engine.invoke(rec, "Ping", 0.0f);
  engine.runTicks(3);
  EXPECT_EQ(rec->calls, 1);
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "routine broke"));
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "Fail called"));
  EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(SchedulerTest, UnknownOperationIsAnErrorLineNotACrash) {
  eng::LogCapture log;
  auto* rec = engine.createObject("o")->addComponent<Recorder>();
  EXPECT_FALSE(engine.callOperation(*rec, "NoSuchThing"));
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "NoSuchThing"));
}

TEST_F(SchedulerTest, RepeatingCallKeepsItsRate) {
  auto* rec = engine.createObject("o")->addComponent<Recorder>();
  engine.invokeRepeating(rec, "Ping", 0.0f, 0.25f);
  engine.runTicks(120);  // due at 0, 0.25, 0.5, 0.75 and 1.0 s
  EXPECT_EQ(rec->calls, 5);
  engine.cancelInvoke(rec, "Ping");
  engine.runTicks(120);
  EXPECT_EQ(rec->calls, 5);
}

}  // namespace
