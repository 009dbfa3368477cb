/*
 * Carries three life values, a number and a position, all held by value. The first three
 * constructor arguments are floats, so swapping them still compiles and their order needs care.
 */
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "game/core/events/Event.h"

namespace Events {

class LifeEvent : public Event {
 public:
  static inline const std::string TYPE = "LifeEvent";

  LifeEvent(float life_, float havelife_, float hitLife_, int speccialNum, glm::vec3 position_)
      : Event(TYPE),
        life(life_),
        havelife(havelife_),
        hitLife(hitLife_),
        SpeccialNum(speccialNum),
        position(position_) {}

  float life = 0;
  float havelife = 0;
  float hitLife = 0;
  int SpeccialNum = 0;
  glm::vec3 position{0.0f};
};

}  // namespace Events
