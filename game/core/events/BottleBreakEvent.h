/*
 * Carries a hit flag and a number to listeners. The one-argument constructor leaves SpeccialNum at
 * 0.
 */
#pragma once

#include <string>

#include "game/core/events/Event.h"

namespace Events {

class BottleBreakEvent : public Event {
 public:
  static inline const std::string TYPE = "BottleBreakEvent";

  explicit BottleBreakEvent(bool hit) : Event(TYPE), isHit(hit) {}
  BottleBreakEvent(bool hit, int speccialNum) : Event(TYPE), isHit(hit), SpeccialNum(speccialNum) {}

  bool isHit = false;
  int SpeccialNum = 0;
};

}  // namespace Events
