/*
 * A bare notification: the dispatcher finds its listeners by TYPE alone.
 */
#pragma once

#include <string>

#include "game/core/events/Event.h"

namespace Events {

class GameStopEvent : public Event {
 public:
  static inline const std::string TYPE = "GameStopEvent";

  GameStopEvent() : Event(TYPE) {}
};

}  // namespace Events
