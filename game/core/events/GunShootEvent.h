/*
 * Tells listeners under TYPE that it was dispatched, with no further details.
 */
#pragma once

#include <string>

#include "game/core/events/Event.h"

namespace Events {

class GunShootEvent : public Event {
 public:
  static inline const std::string TYPE = "GunShootEvent";

  GunShootEvent() : Event(TYPE) {}
};

}  // namespace Events
