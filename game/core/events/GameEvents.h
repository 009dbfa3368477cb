#pragma once

#include <memory>
#include <string>

#include "game/core/events/EventDispatcher.h"

namespace Events {

// The one bus of the game, made on first use and kept for the life of the application.
class GameEvents {
 public:
  static EventDispatcher& Dispatcher();

  static void AddListener(const std::string& type, const EventListener& listener) {
    Dispatcher().AddListener(type, listener);
  }
  static void RemoveListener(const std::string& type, const EventListener& listener) {
    Dispatcher().RemoveListener(type, listener);
  }
  static void DispatchEvent(Event& e) { Dispatcher().DispatchEvent(e); }
  static void DispatchEvent(Event&& e) { Dispatcher().DispatchEvent(e); }
};

}  // namespace Events
