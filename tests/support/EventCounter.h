#pragma once

#include <string>

#include "game/core/events/GameEvents.h"

namespace testsupport {

// Counts the events of one kind on the game's bus for as long as it lives.
class EventCounter {
 public:
  explicit EventCounter(std::string type)
      : type_(std::move(type)),
        listener_(Events::EventListener::make(this, "test-counter:" + type_,
                                              [this](Events::Event&) { ++count; })) {
    Events::GameEvents::AddListener(type_, listener_);
  }
  ~EventCounter() { Events::GameEvents::RemoveListener(type_, listener_); }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;

  int count = 0;

 private:
  std::string type_;
  Events::EventListener listener_;
};

}  // namespace testsupport
