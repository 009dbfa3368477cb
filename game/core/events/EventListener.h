#pragma once

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/Object.h"
#include "game/core/events/Event.h"

namespace Events {

// A callback made from an owning object and one of its operations. Two listeners made from
// the same object and the same operation are equal, so a component can unsubscribe with a
// listener made anew.
//
// When the owner is an engine object (a component), the listener remembers its id and skips
// the call once the owner is destroyed: a subscription left behind by a component of an
// unloaded scene must not call into freed memory.
class EventListener {
 public:
  template <class C, class E>
  static EventListener make(C* owner, void (C::*operation)(E&)) {
    static_assert(std::is_base_of_v<Event, std::remove_const_t<E>>);
    EventListener l;
    l.owner_ = owner;
    if constexpr (std::is_base_of_v<eng::Object, C>) {
      l.ownerId_ = static_cast<const eng::Object*>(owner)->id();
      l.tracked_ = true;
    }
    l.operationType_ = typeid(operation);
    l.operationKey_.assign(reinterpret_cast<const char*>(&operation), sizeof(operation));
    l.call_ = [owner, operation](Event& e) {
      using Target = std::remove_const_t<E>;
      auto* typed = dynamic_cast<Target*>(&e);
      if (!typed) throw std::logic_error("listener given an event of kind " + e.Type);
      (owner->*operation)(*typed);
    };
    return l;
  }

  // A listener that is not an operation of an object; `key` gives its identity.
  static EventListener make(const void* owner, std::string key, std::function<void(Event&)> fn) {
    EventListener l;
    l.owner_ = owner;
    l.operationKey_ = std::move(key);
    l.call_ = std::move(fn);
    return l;
  }

  void operator()(Event& e) const {
    if (tracked_ && !eng::Object::find(ownerId_)) return;
    call_(e);
  }

  bool ownerAlive() const { return !tracked_ || eng::Object::find(ownerId_) != nullptr; }

  friend bool operator==(const EventListener& a, const EventListener& b) {
    return a.owner_ == b.owner_ && a.operationType_ == b.operationType_ &&
           a.operationKey_ == b.operationKey_;
  }

 private:
  EventListener() = default;

  const void* owner_ = nullptr;
  eng::ObjectId ownerId_;
  bool tracked_ = false;
  std::type_index operationType_ = typeid(void);
  std::string operationKey_;
  std::function<void(Event&)> call_;
};

}  // namespace Events
