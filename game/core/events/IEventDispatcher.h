/*
 * The contract for subscribing to events by type name and sending them. Events go out by non-const
 * reference, so a listener may change one.
 */
#pragma once

#include <string>

#include "game/core/events/Event.h"
#include "game/core/events/EventListener.h"

namespace Events {

class IEventDispatcher {
 public:
  virtual ~IEventDispatcher() = default;
  virtual void AddListener(const std::string& type, const EventListener& listener) = 0;
  virtual void RemoveListener(const std::string& type, const EventListener& listener) = 0;
  virtual void DispatchEvent(Event& e) = 0;
};

}  // namespace Events
