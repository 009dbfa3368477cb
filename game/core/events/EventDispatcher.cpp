#include "game/core/events/EventDispatcher.h"

#include <algorithm>

namespace Events {

std::vector<EventListener>& EventDispatcher::GetListeners(const std::string& type) {
  return _typeToListeners[type];
}

void EventDispatcher::AddListener(const std::string& type, const EventListener& listener) {
  GetListeners(type).push_back(listener);
}

void EventDispatcher::RemoveListener(const std::string& type, const EventListener& listener) {
  auto& list = GetListeners(type);
  auto it = std::find(list.begin(), list.end(), listener);
  if (it != list.end()) list.erase(it);
}

void EventDispatcher::DispatchEvent(Event& e) {
  const std::vector<EventListener> copy = GetListeners(e.Type);
  for (const EventListener& listener : copy) listener(e);
}

}  // namespace Events
