#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>
#include <utility>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace eng {

class Engine;

// Touches and the mouse, as they stand during one tick. Reach it with engine().system<Input>().
//
// Events arriving between ticks (from the window loop, or scripted for a tick) are applied at
// the next tick's input phase, in order. A touch or button changes phase at most once per
// tick, so a press and release that arrive together still give a Began (down) tick followed
// by an Ended (up) tick: a tap is never lost.
//
// The mouse and the touches stand in for each other, so that game code can read either:
// - the left mouse button is also a touch (it takes a finger id like any finger: the lowest
//   id free, 0 when nothing else is down);
// - the first finger to touch down while nothing else is down is the primary pointer: it also
//   presses, moves and releases mouse button 0.
// Touches that ended or were cancelled are still listed (and counted) in the tick they end,
// so that "released this tick" can be seen; they are gone the tick after.
class Input : public System {
 public:
  static constexpr int kMouseButtons = 3;

  explicit Input(Engine& engine);

  void step(Phase phase) override;
  Phases phases() const override { return phaseBit(Phase::Input); }

  // ---- this tick ----
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Throws std::out_of_range for an index outside 0..touchCount()-1.
  const Touch& touch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  const Touch* findTouch(int fingerId) const;

  bool mouseButtonDown(int button) const;  // went down this tick
  bool mouseButton(int button) const;      // held down
  bool mouseButtonUp(int button) const;    // released this tick
  glm::vec2 mousePosition() const { return mousePosition_; }

  // The screen in pixels: finger positions arrive as fractions of it. Mouse events are taken
  // in the same pixels (the window's size, as SDL reports mouse positions).
  void setScreenSize(int width, int height);
  glm::ivec2 screenSize() const { return screen_; }
  glm::vec2 normalized(glm::vec2 pixels) const;
  glm::vec2 toPixels(glm::vec2 normalizedPosition) const;

  // ---- feeding it ----
  // SDL's finger, mouse and focus events; the others are ignored. Mouse events SDL makes up
  // from touches (and touches made up from the mouse) are dropped, so nothing counts twice.
  void handleSdlEvent(const SDL_Event& event);
  void push(const InputEvent& event);
  // Ends every touch and releases every button (the app lost focus).
  void cancelAll();
  // A press of the back key, handed to Engine::backPressed at the next input phase.
  void pressBack() { ++backPresses_; }

  // Scripted input for headless runs and tests: applied at the input phase of tick `tick`
  // (when the engine's frame count is `tick`), or at the next tick if that one has passed.
  void queueAt(std::int64_t tick, const InputEvent& event);
  void queueTouchDown(std::int64_t tick, std::int64_t finger, glm::vec2 pixels);
  void queueTouchMove(std::int64_t tick, std::int64_t finger, glm::vec2 pixels);
  void queueTouchUp(std::int64_t tick, std::int64_t finger, glm::vec2 pixels);
  void queueMouseDown(std::int64_t tick, int button, glm::vec2 pixels);
  void queueMouseUp(std::int64_t tick, int button, glm::vec2 pixels);
  void queueMouseMove(std::int64_t tick, glm::vec2 pixels);
  // A finger that goes down at `tick` and up `holdTicks` later at the same place.
  void queueTap(std::int64_t tick, glm::vec2 pixels, int holdTicks = 1, std::int64_t finger = 0);
  std::size_t scriptedCount() const { return scripted_.size() - scriptedNext_; }

 private:
  // A pointer that is down: a finger, or the left mouse button acting as one.
  struct Contact {
    bool mouse = false;
    std::int64_t source = 0;
    bool primary = false;  // this finger also drives mouse button 0
    bool beganThisTick = false;
    bool ended = false;
    Touch touch;
  };
  struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  enum class Result { Applied, Deferred };
  // Events of one pointer keep their order: once one waits for the next tick, the later ones
  // of the same pointer wait too.
  struct PointerKey {
    bool mouse;
    std::int64_t source;
    friend bool operator==(const PointerKey&, const PointerKey&) = default;
  };
  static PointerKey keyOf(const InputEvent& e);

  void beginTick();
  // Nothing down, nothing arriving and nothing left of the last tick to clear: most ticks.
  bool idle(std::int64_t now) const;
  Result apply(const InputEvent& e);
  Contact* findContact(bool mouse, std::int64_t source);
  int freeFingerId() const;
  void startContact(bool mouse, std::int64_t source, glm::vec2 position);
  Result moveContact(Contact& c, glm::vec2 position);
  Result endContact(Contact& c, glm::vec2 position, TouchPhase phase);
  Result pressButton(int button);
  Result releaseButton(int button);
  void rebuildTouches();

  Engine& engine_;
  glm::ivec2 screen_{720, 1280};
  std::vector<Contact> contacts_;  // in the order they went down
  std::vector<Touch> touches_;
  std::array<Button, kMouseButtons> buttons_{};
  glm::vec2 mousePosition_{0.0f};
  std::deque<InputEvent> pending_;  // live events, waiting for the next tick
  std::vector<InputEvent> deferred_;
  // Queued events by tick, in order; those before scriptedNext_ have been played.
  std::vector<std::pair<std::int64_t, InputEvent>> scripted_;
  std::size_t scriptedNext_ = 0;
  std::vector<InputEvent> events_;  // scratch of step
  std::vector<PointerKey> waiting_;
  int backPresses_ = 0;
};

}  // namespace eng
