/*
 * Has no fields of its own; the TYPE passed to Event selects its listeners.
 */
#pragma once

#include <string>

#include "game/core/events/Event.h"

namespace Events {

class GameStartEvent : public Event {
 public:
  static inline const std::string TYPE = "GameStartEvent";

  GameStartEvent() : Event(TYPE) {}
};

}  // namespace Events
