/*
 * Holds the shared dispatcher in a function-local static, built on the first call.
 */
#include "game/core/events/GameEvents.h"

namespace Events {

EventDispatcher& GameEvents::Dispatcher() {
  static EventDispatcher dispatcher;
  return dispatcher;
}

}  // namespace Events
