#include "AnimTestSupport.h"

using animtest::AnimatorTest;
using animtest::journal;
using ::testing::ElementsAre;

namespace {

// A door: "Open" starts opening, which runs its clip once and settles by exit time.
constexpr const char* kDoor = R"({
  "parameters": {"Open": false, "Locked": true},
  "defaultState": "Closed",
  "states": [
    {"name": "Opening", "clip": {"length": 0.5},
     "transitions": [{"to": "Open", "hasExitTime": true, "exitTime": 1}]},
    {"name": "Closed",
     "transitions": [{"to": "Opening",
                      "conditions": [{"parameter": "Open", "equals": true},
                                     {"parameter": "Locked", "equals": false}]}]},
    {"name": "Open",
     "transitions": [{"to": "Closed", "conditions": [{"parameter": "Open", "equals": false}]}]}
  ]
})";

TEST_F(AnimatorTest, BoolParametersStartTransitionsWhenEveryConditionHolds) {
  writeController("Door", kDoor);
  eng::Animator& a = makeAnimator("Door");
  EXPECT_EQ(a.currentStateName(), "Closed");  // the named default, not the first state
  EXPECT_FALSE(a.getBool("Open"));
  EXPECT_TRUE(a.getBool("Locked"));

  a.setBool("Open", true);
  engine.tick();
  EXPECT_EQ(a.currentStateName(), "Closed") << "one condition still fails";

  a.setBool("Locked", false);
  engine.tick();
  EXPECT_EQ(a.currentStateName(), "Opening");
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);

  a.setBool("Open", false);  // Opening has only its exit time; it plays out first
  engine.runTicks(59);
  EXPECT_EQ(a.currentStateName(), "Opening");
  engine.runTicks(1);
  EXPECT_EQ(a.currentStateName(), "Open");
  engine.tick();
  EXPECT_EQ(a.currentStateName(), "Closed");
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

TEST_F(AnimatorTest, ExitTimesWaitForTheirPointOfTheClip) {
  writeController("Timed", R"({
    "parameters": {"Go": false},
    "states": [
      {"name": "Once", "clip": {"length": 2},
       "transitions": [{"to": "Next", "exitTime": 0.75}]},
      {"name": "Loop", "clip": {"length": 1, "loop": true},
       "transitions": [{"to": "Next", "exitTime": 0.5,
                        "conditions": [{"parameter": "Go"}]}]},
      {"name": "Gated", "clip": {"length": 1},
       "transitions": [{"to": "Next", "exitTime": 0.5,
                        "conditions": [{"parameter": "Go"}]}]},
      {"name": "Next"}
    ]
  })");
  eng::Animator& a = makeAnimator("Timed");

  // Once: 0.75 of 2 s is 1.5 s.
  a.update(1.49f);
  EXPECT_EQ(a.currentStateName(), "Once");
  EXPECT_NEAR(a.normalizedTime(), 0.745f, 1e-5f);
  a.update(0.02f);
  EXPECT_EQ(a.currentStateName(), "Next");

  // A looping state whose exit point went by before the condition held waits for the next
  // pass through that point.
  a.play("Loop");
  a.update(0.6f);
  a.setBool("Go", true);
  a.update(0.3f);
  EXPECT_EQ(a.currentStateName(), "Loop");
  EXPECT_NEAR(a.normalizedTime(), 0.9f, 1e-5f);
  a.update(0.55f);
  EXPECT_EQ(a.currentStateName(), "Loop");  // at 1.45, not yet 1.5
  a.update(0.1f);
  EXPECT_EQ(a.currentStateName(), "Next");

  // A clip that does not loop holds its end, so a reached exit time stays reached.
  a.setBool("Go", false);
  a.play("Gated");
  a.update(0.8f);
  EXPECT_EQ(a.currentStateName(), "Gated");
  a.setBool("Go", true);
  a.update(0.0f);
  EXPECT_EQ(a.currentStateName(), "Next");
}

TEST_F(AnimatorTest, EnterAndExitCallbacksRunInOrderWithTheirOwnInstances) {
  writeController("Screens", R"({
    "parameters": {"Next": false},
    "states": [
      {"name": "A", "behaviours": [{"type": "AnimTestJournal", "label": "a1"},
                                   {"type": "AnimTestJournal", "label": "a2"}],
       "transitions": [{"to": "B", "conditions": [{"parameter": "Next"}]}]},
      {"name": "B", "behaviours": [{"type": "AnimTestJournal", "label": "b"}]},
      {"name": "C"}
    ]
  })");
  eng::Animator& a = makeAnimator("Screens");
  EXPECT_THAT(journal(), ElementsAre("enter a1 (A)", "enter a2 (A)"));

  journal().clear();
  a.setBool("Next", true);
  a.update(0.01f);
  a.play("B");  // playing the current state starts it again
  a.play("C");
  EXPECT_THAT(journal(), ElementsAre("exit a1 (A)", "exit a2 (A)", "enter b (B)", "exit b (B)",
                                     "enter b (B)", "exit b (B)"));

  // Behaviours belong to one animator: another animator on the same controller counts apart.
  eng::Animator& second = makeAnimator("Screens", "Second");
  a.play("A");
  a.play("A");
  auto* mine = a.getBehaviour<animtest::JournalBehaviour>();
  auto* theirs = second.getBehaviour<animtest::JournalBehaviour>();
  ASSERT_TRUE(mine && theirs);
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(mine->label, "a1");
  EXPECT_EQ(mine->entered, 3);
  EXPECT_EQ(theirs->entered, 1);
}

TEST_F(AnimatorTest, AnyStateTransitionsJumpOnceAndBehavioursMayChangeParameters) {
  writeController("Combo", R"({
    "parameters": {"Request": false},
    "states": [
      {"name": "Idle"},
      {"name": "Pop", "clip": {"length": 0.25},
       "behaviours": [{"type": "AnimTestClearRequest"}, {"type": "AnimTestJournal", "label": "p"}],
       "transitions": [{"to": "Idle", "exitTime": 1}]}
    ],
    "anyState": [{"to": "Pop", "conditions": [{"parameter": "Request"}]}]
  })");
  eng::Animator& a = makeAnimator("Combo");
  a.setBool("Request", true);
  engine.tick();
  EXPECT_EQ(a.currentStateName(), "Pop");
  EXPECT_FALSE(a.getBool("Request")) << "the state's behaviour ends the request on entry";

  // Held true, the request would restart the state on every tick if any-state transitions
  // could lead back into their own target.
  a.setBool("Request", true);
  engine.runTicks(10);
  EXPECT_EQ(a.currentStateName(), "Pop");
  EXPECT_EQ(a.getBehaviour<animtest::JournalBehaviour>()->entered, 1);
  engine.runTicks(25);
  EXPECT_EQ(a.currentStateName(), "Pop") << "back to Idle after 0.25 s, then straight back in";
  EXPECT_EQ(a.getBehaviour<animtest::JournalBehaviour>()->entered, 2);
}

TEST_F(AnimatorTest, DisabledAnimatorsKeepTheirStateAndSpeedScalesTime) {
  writeController("Slow", R"({
    "states": [{"name": "S", "speed": 0.5, "clip": {"length": 1, "loop": true}}]
  })");
  eng::Animator& a = makeAnimator("Slow");
  engine.runTicks(60);
  EXPECT_NEAR(a.stateTime(), 0.25f, 1e-4f);  // half a second at half speed

  a.speed = 2.0f;
  engine.runTicks(60);
  EXPECT_NEAR(a.stateTime(), 0.75f, 1e-4f);

  a.setEnabled(false);
  engine.runTicks(60);
  EXPECT_NEAR(a.stateTime(), 0.75f, 1e-4f) << "the system skips a disabled animator";
  // A zero-second refresh while disabled (the HUD's restart) neither moves nor resets it.
  a.update(0.0f);
  a.setEnabled(true);
  EXPECT_EQ(a.currentStateName(), "S");
  EXPECT_NEAR(a.stateTime(), 0.75f, 1e-4f);
  engine.tick();
  EXPECT_NEAR(a.stateTime(), 0.75f + 1.0f / 120.0f, 1e-4f);

  a.gameObject().setActive(false);
  engine.runTicks(10);
  EXPECT_NEAR(a.stateTime(), 0.75f + 1.0f / 120.0f, 1e-4f) << "nor one on an inactive object";
}

TEST_F(AnimatorTest, ClonedAnimatorsRunApart) {
  writeController("Door", kDoor);
  eng::Animator& a = makeAnimator("Door");
  a.setBool("Locked", false);
  eng::GameObject* copy = engine.clone(a.gameObject());
  auto* b = copy->getComponent<eng::Animator>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->controller, "Animators/Door");
  EXPECT_TRUE(b->getBool("Locked")) << "a copy starts from the controller's defaults";
  a.setBool("Open", true);
  engine.tick();
  EXPECT_EQ(a.currentStateName(), "Opening");
  EXPECT_EQ(b->currentStateName(), "Closed");
}

}  // namespace
