/*
 * Carries nothing but its type name, which picks the listeners.
 */
#pragma once

#include <string>

#include "game/core/events/Event.h"

namespace Events {

class MissEvent : public Event {
 public:
  static inline const std::string TYPE = "MissEvent";

  MissEvent() : Event(TYPE) {}
};

}  // namespace Events
