#include "engine/input/Input.h"

#include <utility>

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputRecorder.h"

namespace eng {

namespace {

using Type = InputEvent::Type;

bool isMouse(Type t) {
  return t == Type::MouseDown || t == Type::MouseUp || t == Type::MouseMove;
}

int sdlButton(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {}

// ---------------------------------------------------------------- reading

const Touch& Input::touch(int index) const {
  if (index < 0 || index >= touchCount()) {
    throw std::out_of_range("touch " + std::to_string(index) + " of " +
                            std::to_string(touchCount()));
  }
  return touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::findTouch(int fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

bool Input::mouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && buttons_[button].down;
}

bool Input::mouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && buttons_[button].held;
}

bool Input::mouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && buttons_[button].up;
}

void Input::setScreenSize(int width, int height) {
  screen_ = glm::ivec2(std::max(width, 1), std::max(height, 1));
}

glm::vec2 Input::normalized(glm::vec2 pixels) const {
  return pixels / glm::vec2(screen_);
}

glm::vec2 Input::toPixels(glm::vec2 normalizedPosition) const {
  return normalizedPosition * glm::vec2(screen_);
}

// ---------------------------------------------------------------- feeding

void Input::handleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      InputEvent ev;
      ev.type = e.type == SDL_FINGERDOWN ? Type::TouchDown
                : e.type == SDL_FINGERUP ? Type::TouchUp
                                         : Type::TouchMove;
      ev.source = static_cast<std::int64_t>(e.tfinger.fingerId);
      ev.position = toPixels({e.tfinger.x, e.tfinger.y});
      push(ev);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      const int button = sdlButton(e.button.button);
      if (button < 0) return;
      push({e.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp, button,
            glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      push({Type::MouseMove, 0,
            glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
      return;
    case SDL_KEYDOWN:
      // Android's back key arrives as AC_BACK; on a desktop Escape stands in for it.
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
        ++backPresses_;
      }
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelAll();
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      cancelAll();
      return;
    default:
      return;
  }
}

Input::PointerKey Input::keyOf(const InputEvent& e) {
  return isMouse(e.type) ? PointerKey{true, 0} : PointerKey{false, e.source};
}

void Input::push(const InputEvent& event) {
  pending_.push_back(event);
}

void Input::cancelAll() {
  // Every finger that is down, or about to be, is cancelled where it is; every button lets go.
  std::vector<std::int64_t> fingers;
  for (const Contact& c : contacts_) {
    if (!c.mouse && !c.ended) fingers.push_back(c.source);
  }
  for (const auto* list : {&deferred_}) {
    for (const InputEvent& e : *list) {
      if (e.type == Type::TouchDown) fingers.push_back(e.source);
    }
  }
  for (const InputEvent& e : pending_) {
    if (e.type == Type::TouchDown) fingers.push_back(e.source);
  }
  std::sort(fingers.begin(), fingers.end());
  fingers.erase(std::unique(fingers.begin(), fingers.end()), fingers.end());
  for (std::int64_t f : fingers) push({Type::TouchCancel, f, glm::vec2(0.0f)});
  for (int b = 0; b < kMouseButtons; ++b) push({Type::MouseUp, b, mousePosition_});
}

void Input::queueAt(std::int64_t tick, const InputEvent& event) {
  // After every event queued for the same tick or an earlier one: equal ticks keep the order
  // they were queued in.
  const auto at = std::upper_bound(
      scripted_.begin() + static_cast<std::ptrdiff_t>(scriptedNext_), scripted_.end(), tick,
      [](std::int64_t t, const std::pair<std::int64_t, InputEvent>& e) { return t < e.first; });
  scripted_.insert(at, {tick, event});
}

void Input::queueTouchDown(std::int64_t tick, std::int64_t finger, glm::vec2 pixels) {
  queueAt(tick, {Type::TouchDown, finger, pixels});
}

void Input::queueTouchMove(std::int64_t tick, std::int64_t finger, glm::vec2 pixels) {
  queueAt(tick, {Type::TouchMove, finger, pixels});
}

void Input::queueTouchUp(std::int64_t tick, std::int64_t finger, glm::vec2 pixels) {
  queueAt(tick, {Type::TouchUp, finger, pixels});
}

void Input::queueMouseDown(std::int64_t tick, int button, glm::vec2 pixels) {
  queueAt(tick, {Type::MouseDown, button, pixels});
}

void Input::queueMouseUp(std::int64_t tick, int button, glm::vec2 pixels) {
  queueAt(tick, {Type::MouseUp, button, pixels});
}

void Input::queueMouseMove(std::int64_t tick, glm::vec2 pixels) {
  queueAt(tick, {Type::MouseMove, 0, pixels});
}

void Input::queueTap(std::int64_t tick, glm::vec2 pixels, int holdTicks, std::int64_t finger) {
  queueTouchDown(tick, finger, pixels);
  queueTouchUp(tick + std::max(holdTicks, 0), finger, pixels);
}

// ---------------------------------------------------------------- the tick

bool Input::idle(std::int64_t now) const {
  if (!contacts_.empty() || !touches_.empty() || !pending_.empty() || !deferred_.empty() ||
      backPresses_ > 0) {
    return false;
  }
  if (scriptedNext_ < scripted_.size() && scripted_[scriptedNext_].first <= now) return false;
  return std::none_of(buttons_.begin(), buttons_.end(),
                      [](const Button& b) { return b.down || b.up; });
}

void Input::step(Phase phase) {
  if (phase != Phase::Input) return;
  if (idle(engine_.time().frameCount)) return;
  beginTick();

  // The lists keep their storage from one tick to the next: the events of the tick and the
  // deferred ones trade buffers.
  std::vector<InputEvent> events = std::move(events_);
  events.clear();
  events.swap(deferred_);
  const std::size_t waitedBefore = events.size();
  const std::int64_t now = engine_.time().frameCount;
  while (scriptedNext_ < scripted_.size() && scripted_[scriptedNext_].first <= now) {
    events.push_back(scripted_[scriptedNext_++].second);
  }
  if (scriptedNext_ == scripted_.size()) {
    scripted_.clear();
    scriptedNext_ = 0;
  } else if (scriptedNext_ > 1024 && scriptedNext_ > scripted_.size() / 2) {
    // A long script: what has been played goes, now and then.
    scripted_.erase(scripted_.begin(),
                    scripted_.begin() + static_cast<std::ptrdiff_t>(scriptedNext_));
    scriptedNext_ = 0;
  }
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // Looked up only when there is something to record: most ticks have no input at all.
  InputRecorder* recorder =
      events.size() > waitedBefore || backPresses_ > 0 ? engine_.system<InputRecorder>() : nullptr;
  if (recorder) {
    // As they arrived, in the order they arrived; those that waited from an earlier tick
    // were recorded then.
    for (std::size_t i = waitedBefore; i < events.size(); ++i) {
      recorder->pointer(now, events[i], screen_);
    }
  }

  std::vector<PointerKey>& waiting = waiting_;
  waiting.clear();
  for (const InputEvent& e : events) {
    const PointerKey key = keyOf(e);
    const bool blocked = std::find(waiting.begin(), waiting.end(), key) != waiting.end();
    if (blocked || apply(e) == Result::Deferred) {
      deferred_.push_back(e);
      if (!blocked) waiting.push_back(key);
    }
  }
  rebuildTouches();
  // After the touches of this tick, so a handler sees the screen as it stands.
  for (int presses = std::exchange(backPresses_, 0); presses > 0; --presses) {
    if (recorder) recorder->press(now, "BACK");
    engine_.backPressed();
  }
  events_ = std::move(events);
}

void Input::beginTick() {
  std::erase_if(contacts_, [](const Contact& c) { return c.ended; });
  for (Contact& c : contacts_) {
    c.beganThisTick = false;
    c.touch.deltaPosition = glm::vec2(0.0f);
    c.touch.phase = TouchPhase::Stationary;
  }
  for (Button& b : buttons_) b.down = b.up = false;
}

Input::Result Input::apply(const InputEvent& e) {
  switch (e.type) {
    case Type::TouchDown: {
      if (Contact* c = findContact(false, e.source)) {
        // The same finger again in the tick it lifted: it goes down anew next tick.
        if (c->ended) return Result::Deferred;
        return moveContact(*c, e.position);
      }
      const bool nothingDown = std::none_of(contacts_.begin(), contacts_.end(),
                                            [](const Contact& c) { return !c.ended; });
      // A new finger in the tick the primary pointer let go waits a tick, so that it becomes
      // the primary pointer (and the first touch) itself.
      if (nothingDown && buttons_[0].up) return Result::Deferred;
      startContact(false, e.source, e.position);
      return Result::Applied;
    }
    case Type::TouchMove: {
      Contact* c = findContact(false, e.source);
      if (!c || c->ended) return Result::Applied;
      return moveContact(*c, e.position);
    }
    case Type::TouchUp:
    case Type::TouchCancel: {
      Contact* c = findContact(false, e.source);
      if (!c || c->ended) return Result::Applied;
      // A cancelled touch ends where it was: the platform's cancel carries no position.
      return e.type == Type::TouchUp ? endContact(*c, e.position, TouchPhase::Ended)
                                     : endContact(*c, c->touch.position, TouchPhase::Canceled);
    }
    case Type::MouseDown: {
      const int b = static_cast<int>(e.source);
      if (b < 0 || b >= kMouseButtons || buttons_[b].held) return Result::Applied;
      if (buttons_[b].up) return Result::Deferred;
      buttons_[b].held = buttons_[b].down = true;
      mousePosition_ = e.position;
      if (b == 0) startContact(true, 0, e.position);
      return Result::Applied;
    }
    case Type::MouseUp: {
      const int b = static_cast<int>(e.source);
      if (b < 0 || b >= kMouseButtons || !buttons_[b].held) return Result::Applied;
      if (buttons_[b].down) return Result::Deferred;
      if (b == 0) {
        // Button 0 held by the primary finger is the finger's to release, not the mouse's.
        Contact* c = findContact(true, 0);
        if (!c || c->ended) return Result::Applied;
        return endContact(*c, e.position, TouchPhase::Ended);
      }
      buttons_[b].held = false;
      buttons_[b].up = true;
      mousePosition_ = e.position;
      return Result::Applied;
    }
    case Type::MouseMove: {
      mousePosition_ = e.position;
      Contact* c = findContact(true, 0);
      if (c && !c->ended) return moveContact(*c, e.position);
      return Result::Applied;
    }
  }
  return Result::Applied;
}

Input::Contact* Input::findContact(bool mouse, std::int64_t source) {
  for (Contact& c : contacts_) {
    if (c.mouse == mouse && c.source == source) return &c;
  }
  return nullptr;
}

int Input::freeFingerId() const {
  for (int id = 0;; ++id) {
    const bool used = std::any_of(contacts_.begin(), contacts_.end(),
                                  [id](const Contact& c) { return c.touch.fingerId == id; });
    if (!used) return id;
  }
}

void Input::startContact(bool mouse, std::int64_t source, glm::vec2 position) {
  Contact c;
  c.mouse = mouse;
  c.source = source;
  c.beganThisTick = true;
  c.touch.fingerId = freeFingerId();
  c.touch.position = c.touch.startPosition = position;
  c.touch.phase = TouchPhase::Began;
  if (!mouse) {
    const bool onlyOne =
        std::none_of(contacts_.begin(), contacts_.end(), [](const Contact& o) { return !o.ended; });
    if (onlyOne && !buttons_[0].held && !buttons_[0].up) {
      c.primary = true;
      buttons_[0].held = buttons_[0].down = true;
      mousePosition_ = position;
    }
  }
  contacts_.push_back(c);
}

Input::Result Input::moveContact(Contact& c, glm::vec2 position) {
  if (position == c.touch.position) return Result::Applied;
  c.touch.deltaPosition += position - c.touch.position;
  c.touch.position = position;
  if (!c.beganThisTick) c.touch.phase = TouchPhase::Moved;
  if (c.primary) mousePosition_ = position;
  return Result::Applied;
}

Input::Result Input::endContact(Contact& c, glm::vec2 position, TouchPhase phase) {
  if (c.beganThisTick) return Result::Deferred;
  if (position != c.touch.position) {
    c.touch.deltaPosition += position - c.touch.position;
    c.touch.position = position;
  }
  c.touch.phase = phase;
  c.ended = true;
  if (c.primary || c.mouse) {
    buttons_[0].held = false;
    buttons_[0].up = true;
    mousePosition_ = position;
  }
  return Result::Applied;
}

void Input::rebuildTouches() {
  touches_.clear();
  for (const Contact& c : contacts_) touches_.push_back(c.touch);
}

}  // namespace eng
