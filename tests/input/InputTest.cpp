#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/app/AppOptions.h"
#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace {

using eng::TouchPhase;

class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    eng::installInputModule(engine);
    engine.setTargetFrameRate(120);
    input = engine.system<eng::Input>();
    input->setScreenSize(800, 600);
  }
  eng::InputEvent ev(eng::InputEvent::Type type, std::int64_t source, glm::vec2 at) {
    return {type, source, at};
  }
  eng::Engine engine;
  eng::Input* input = nullptr;
};

using T = eng::InputEvent::Type;

TEST_F(InputTest, ATapWithinOneTickIsBeganThenEndedAndNeverLost) {
  input->push(ev(T::TouchDown, 42, {100, 200}));
  input->push(ev(T::TouchUp, 42, {100, 200}));
  engine.tick();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input->touch(0).fingerId, 0);
  EXPECT_EQ(input->touch(0).position, glm::vec2(100, 200));
  EXPECT_TRUE(input->mouseButtonDown(0));
  EXPECT_FALSE(input->mouseButtonUp(0));
  engine.tick();
  ASSERT_EQ(input->touchCount(), 1);  // still listed in the tick it ends
  EXPECT_EQ(input->touch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input->mouseButtonUp(0));
  EXPECT_FALSE(input->mouseButton(0));
  engine.tick();
  EXPECT_EQ(input->touchCount(), 0);
  EXPECT_FALSE(input->mouseButtonUp(0));
}

TEST_F(InputTest, AHeldFingerGoesThroughItsPhasesTickByTick) {
  struct Step {
    std::vector<eng::InputEvent> events;
    TouchPhase phase;
    glm::vec2 position, delta;
  };
  const std::vector<Step> steps = {
      {{ev(T::TouchDown, 1, {10, 10})}, TouchPhase::Began, {10, 10}, {0, 0}},
      {{}, TouchPhase::Stationary, {10, 10}, {0, 0}},
      {{ev(T::TouchMove, 1, {15, 10}), ev(T::TouchMove, 1, {20, 12})},
       TouchPhase::Moved,
       {20, 12},
       {10, 2}},
      {{ev(T::TouchMove, 1, {20, 12})}, TouchPhase::Stationary, {20, 12}, {0, 0}},
      {{ev(T::TouchUp, 1, {22, 12})}, TouchPhase::Ended, {22, 12}, {2, 0}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const auto& e : steps[i].events) input->push(e);
    engine.tick();
    ASSERT_EQ(input->touchCount(), 1) << "step " << i;
    const eng::Touch& t = input->touch(0);
    EXPECT_EQ(t.phase, steps[i].phase) << "step " << i;
    EXPECT_EQ(t.position, steps[i].position) << "step " << i;
    EXPECT_EQ(t.deltaPosition, steps[i].delta) << "step " << i;
    EXPECT_EQ(t.startPosition, glm::vec2(10, 10)) << "step " << i;
    // The finger is the primary pointer: the mouse follows it.
    EXPECT_EQ(input->mousePosition(), steps[i].position) << "step " << i;
    EXPECT_EQ(input->mouseButton(0), steps[i].phase != TouchPhase::Ended) << "step " << i;
  }
  EXPECT_THROW(input->touch(1), std::out_of_range);
}

TEST_F(InputTest, ScriptedEventsApplyAtTheirTick) {
  input->queueTap(3, {50, 60}, 2);
  input->queueTouchDown(1, 5, {1, 1});  // already due at the first tick
  input->queueTouchUp(1, 5, {1, 1});
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    engine.tick();
    std::string line = std::to_string(engine.time().frameCount) + ":";
    for (const eng::Touch& t : input->touches()) {
      line += " " + std::to_string(t.fingerId) + "/" + std::to_string(static_cast<int>(t.phase));
    }
    seen.push_back(line);
  }
  // Phases: 0 Began, 2 Stationary, 3 Ended. The first finger's release at tick 2 frees id 0
  // for the tap of ticks 3 to 5.
  const std::vector<std::string> expected = {"1: 0/0", "2: 0/3", "3: 0/0",
                                             "4: 0/2", "5: 0/3", "6:"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(input->scriptedCount(), 0u);

  // A tick that has passed is played at the next one.
  input->queueTouchDown(2, 9, {3, 3});
  engine.tick();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->touch(0).phase, TouchPhase::Began);
}

// A long script, queued out of order and added to while it plays (a replay with the
// autoplayer's taps on top), still plays every event at its own tick.
TEST_F(InputTest, ALongScriptPlaysEveryEventAtItsTick) {
  constexpr int kTaps = 1500;  // tap n goes down at tick 2n and up at 2n + 1
  for (int n = kTaps; n >= 1; n -= 2) input->queueTap(2 * n, {10, 10});
  for (int n = 1; n <= kTaps; n += 2) input->queueTap(2 * n, {10, 10});
  EXPECT_EQ(input->scriptedCount(), 2u * kTaps);
  int began = 0, ended = 0;
  for (int tick = 1; tick <= 2 * kTaps + 2; ++tick) {
    if (tick == kTaps) input->queueTap(tick + 2, {20, 20}, 1, 1);  // beside tap kTaps/2 + 1
    engine.tick();
    for (const eng::Touch& t : input->touches()) {
      if (t.phase == TouchPhase::Began) {
        ++began;
        EXPECT_EQ(tick % 2, 0) << "tick " << tick;
      }
      if (t.phase == TouchPhase::Ended) ++ended;
    }
  }
  EXPECT_EQ(began, kTaps + 1);
  EXPECT_EQ(ended, kTaps + 1);
  EXPECT_EQ(input->scriptedCount(), 0u);
}

TEST_F(InputTest, FingersTakeTheLowestFreeIdAndOnlyTheFirstDrivesTheMouse) {
  input->push(ev(T::TouchDown, 100, {10, 10}));
  engine.tick();
  input->push(ev(T::TouchDown, 200, {300, 300}));
  engine.tick();
  ASSERT_EQ(input->touchCount(), 2);
  EXPECT_EQ(input->touch(0).fingerId, 0);
  EXPECT_EQ(input->touch(1).fingerId, 1);
  EXPECT_EQ(input->touch(1).phase, TouchPhase::Began);
  EXPECT_FALSE(input->mouseButtonDown(0));  // the second finger is not the primary pointer
  EXPECT_EQ(input->mousePosition(), glm::vec2(10, 10));
  ASSERT_NE(input->findTouch(1), nullptr);
  EXPECT_EQ(input->findTouch(1)->position, glm::vec2(300, 300));

  input->push(ev(T::TouchUp, 100, {10, 10}));
  engine.tick();
  EXPECT_TRUE(input->mouseButtonUp(0));  // the primary finger let go, the other is still down
  input->push(ev(T::TouchDown, 300, {50, 50}));
  engine.tick();
  ASSERT_EQ(input->touchCount(), 2);
  EXPECT_EQ(input->touch(0).fingerId, 1);
  EXPECT_EQ(input->touch(1).fingerId, 0);  // id 0 is free again
  EXPECT_FALSE(input->mouseButton(0));     // another finger is still down: not primary
}

TEST_F(InputTest, ANewFingerInTheTickThePrimaryLetGoBecomesTheNextPrimary) {
  input->push(ev(T::TouchDown, 1, {10, 10}));
  engine.tick();
  input->push(ev(T::TouchUp, 1, {10, 10}));
  input->push(ev(T::TouchDown, 2, {40, 40}));
  engine.tick();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->touch(0).phase, TouchPhase::Ended);
  engine.tick();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input->touch(0).position, glm::vec2(40, 40));
  EXPECT_TRUE(input->mouseButtonDown(0));
}

TEST_F(InputTest, TheLeftMouseButtonIsAlsoATouch) {
  input->push(ev(T::MouseDown, 1, {5, 5}));  // right button: no touch
  engine.tick();
  EXPECT_TRUE(input->mouseButtonDown(1));
  EXPECT_EQ(input->touchCount(), 0);

  input->push(ev(T::MouseDown, 0, {100, 100}));
  engine.tick();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->touch(0).fingerId, 0);
  EXPECT_EQ(input->touch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input->mouseButtonDown(0));
  EXPECT_TRUE(input->mouseButton(1));
  EXPECT_FALSE(input->mouseButtonDown(1));

  input->push(ev(T::MouseMove, 0, {120, 90}));
  engine.tick();
  EXPECT_EQ(input->touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input->touch(0).deltaPosition, glm::vec2(20, -10));
  EXPECT_EQ(input->mousePosition(), glm::vec2(120, 90));

  // A click inside one tick still shows its press and then its release.
  input->push(ev(T::MouseUp, 0, {120, 90}));
  input->push(ev(T::MouseDown, 0, {130, 90}));
  input->push(ev(T::MouseUp, 0, {130, 90}));
  const std::vector<std::pair<bool, bool>> downUp = {{false, true}, {true, false}, {false, true}};
  for (const auto& [down, up] : downUp) {
    engine.tick();
    EXPECT_EQ(input->mouseButtonDown(0), down);
    EXPECT_EQ(input->mouseButtonUp(0), up);
  }
}

SDL_Event fingerEvent(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event buttonEvent(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST_F(InputTest, SdlEventsBecomeTouchesOnceEach) {
  // A finger, with the mouse events SDL makes up from it, counts once.
  input->handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 1, 77, 0.25f, 0.5f));
  input->handleSdlEvent(
      buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 200, 300));
  // A touch SDL makes up from the mouse is dropped too.
  input->handleSdlEvent(fingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.9f, 0.9f));
  engine.tick();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->touch(0).position, glm::vec2(200, 300));
  EXPECT_EQ(input->normalized(input->touch(0).position), glm::vec2(0.25f, 0.5f));
  EXPECT_TRUE(input->mouseButtonDown(0));

  input->handleSdlEvent(fingerEvent(SDL_FINGERMOTION, 1, 77, 0.5f, 0.5f));
  engine.tick();
  EXPECT_EQ(input->touch(0).position, glm::vec2(400, 300));
  input->handleSdlEvent(fingerEvent(SDL_FINGERUP, 1, 77, 0.5f, 0.5f));
  input->handleSdlEvent(
      buttonEvent(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 400, 300));
  engine.tick();
  EXPECT_EQ(input->touch(0).phase, TouchPhase::Ended);
  engine.tick();
  EXPECT_EQ(input->touchCount(), 0);

  // A real mouse.
  input->handleSdlEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 10, 20));
  engine.tick();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->touch(0).position, glm::vec2(10, 20));
}

TEST_F(InputTest, LosingFocusCancelsEveryTouchAndReleasesTheButtons) {
  input->push(ev(T::TouchDown, 1, {10, 10}));
  input->push(ev(T::TouchDown, 2, {20, 20}));
  input->push(ev(T::MouseDown, 2, {0, 0}));
  engine.tick();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input->handleSdlEvent(focus);
  engine.tick();
  ASSERT_EQ(input->touchCount(), 2);
  for (const eng::Touch& t : input->touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_TRUE(input->mouseButtonUp(0));
  EXPECT_TRUE(input->mouseButtonUp(2));
  engine.tick();
  EXPECT_EQ(input->touchCount(), 0);
  EXPECT_FALSE(input->mouseButton(2));
}

}  // namespace
