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
  // The copy goes into storage kept for each depth of dispatch (a listener may dispatch too),
  // so an event costs no allocation once the lists have grown.
  if (depth_ == copies_.size()) copies_.emplace_back();
  std::vector<EventListener>& copy = copies_[depth_];
  copy = GetListeners(e.Type);
  struct Depth {
    std::size_t& depth;
    std::vector<EventListener>& copy;
    ~Depth() {
      copy.clear();
      --depth;
    }
  } leave{++depth_, copy};
  for (const EventListener& listener : copy) listener(e);
}

}  // namespace Events
