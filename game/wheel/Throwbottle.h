#pragma once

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

  static void reflect(eng::TypeBuilder<Throwbottle>& t);

 private:
  void throwOne();
  bool listening_ = false;
};
