#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/core/events/IEventDispatcher.h"

namespace Events {

// Synchronous dispatch in subscription order. Dispatch walks a copy of the list, so listeners
// added or removed while an event is delivered (even by themselves) take effect from the next
// event on. Nothing is caught here: a throwing listener ends that dispatch for the listeners
// after it, and the failure reaches whoever dispatched.
class EventDispatcher : public IEventDispatcher {
 public:
  void AddListener(const std::string& type, const EventListener& listener) override;
  void RemoveListener(const std::string& type, const EventListener& listener) override;
  void DispatchEvent(Event& e) override;
  std::vector<EventListener>& GetListeners(const std::string& type);

  std::map<std::string, std::vector<EventListener>> _typeToListeners;

 private:
  std::deque<std::vector<EventListener>> copies_;  // one per depth of nested dispatch
  std::size_t depth_ = 0;
};

}  // namespace Events
