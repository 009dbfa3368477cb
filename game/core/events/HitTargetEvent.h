/*
 * Carries two ints to its listeners; the constructor takes the score first, then the type.
 */
#pragma once

#include <string>

#include "game/core/events/Event.h"

namespace Events {

class HitTargetEvent : public Event {
 public:
  static inline const std::string TYPE = "HitTargetEvent";

  HitTargetEvent(int score_, int type_) : Event(TYPE), score(score_), type(type_) {}

  int score = 0;
  int type = 0;
};

}  // namespace Events
