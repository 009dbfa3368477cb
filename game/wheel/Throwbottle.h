#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Events {
class Event;
}

// A stand-alone thrower: it throws a bottle across the screen and another each time a bottle
// is gone (shot or out of view), for as long as it lives.
class Throwbottle : public eng::Component {
 public:
  float upPower = 10.0f;
  float leftpower = 10.0f;

  void start() override;
  void onDestroy() override;

  void isBreakOneBottle(Events::Event& e);

  // One bottle from the template `prefab`, under `parent`, thrown in from a side drawn at
  // random, tilted and spinning: the one throw of the thrower and of the happy level.
  // `impulse()` gives its push as though thrown from the left (mirrored for the right); it is
  // asked after the side and the tilt are drawn, so it may draw numbers of its own.
  static void Throw(eng::Transform& parent, const std::string& prefab,
                    const std::function<glm::vec2()>& impulse);

  static void reflect(eng::TypeBuilder<Throwbottle>& t);

 private:
  void throwOne();
  bool listening_ = false;
};
