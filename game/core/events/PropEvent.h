/*
 * Carries an int type to listeners, with FAST and SLOW as its named values; the constructor stores
 * what it is given.
 */
#pragma once

#include <string>

#include "game/core/events/Event.h"

namespace Events {

class PropEvent : public Event {
 public:
  static inline const std::string TYPE = "PropEvent";

  static constexpr int FAST = 0;
  static constexpr int SLOW = 1;

  explicit PropEvent(int type_) : Event(TYPE), type(type_) {}

  int type = 0;
};

}  // namespace Events
