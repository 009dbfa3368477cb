/*
 * An event without fields; subscribing under TYPE is enough to receive it.
 */
#pragma once

#include <string>

#include "game/core/events/Event.h"

namespace Events {

class ShowGiftEvent : public Event {
 public:
  static inline const std::string TYPE = "ShowGiftEvent";

  ShowGiftEvent() : Event(TYPE) {}
};

}  // namespace Events
