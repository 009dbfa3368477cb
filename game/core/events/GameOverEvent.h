/*
 * A signal without data, delivered to the listeners registered under its TYPE string.
 */
#pragma once

#include <string>

#include "game/core/events/Event.h"

namespace Events {

class GameOverEvent : public Event {
 public:
  static inline const std::string TYPE = "GameOverEvent";

  GameOverEvent() : Event(TYPE) {}
};

}  // namespace Events
