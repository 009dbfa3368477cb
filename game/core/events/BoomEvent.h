/*
 * Carries no data; listeners subscribed under TYPE learn only that it happened.
 */
#pragma once

#include <string>

#include "game/core/events/Event.h"

namespace Events {

class BoomEvent : public Event {
 public:
  static inline const std::string TYPE = "BoomEvent";

  BoomEvent() : Event(TYPE) {}
};

}  // namespace Events
