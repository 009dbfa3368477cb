#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/BlockPool.h"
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
    Data d;
    d.owner = owner;
    if constexpr (std::is_base_of_v<eng::Object, C>) {
      d.ownerId = static_cast<const eng::Object*>(owner)->id();
      d.tracked = true;
    }
    d.operationType = typeid(operation);
    // The operation is kept as its bytes and called through a plain function: targets
    // subscribe and unsubscribe as they come and go, and a string key and a function object
    // would cost them allocations each time.
    using Operation = decltype(operation);
    static_assert(sizeof(Operation) <= sizeof(d.operation));
    std::memcpy(d.operation.data(), &operation, sizeof(Operation));
    d.operationSize = sizeof(Operation);
    d.invoke = [](const Data& data, Event& e) {
      using Target = std::remove_const_t<E>;
      auto* typed = dynamic_cast<Target*>(&e);
      if (!typed) throw std::logic_error("listener given an event of kind " + e.Type);
      Operation op;
      std::memcpy(&op, data.operation.data(), sizeof(Operation));
      (static_cast<C*>(const_cast<void*>(data.owner))->*op)(*typed);
    };
    return EventListener(std::move(d));
  }

  // A listener that is not an operation of an object; `key` gives its identity.
  static EventListener make(const void* owner, std::string key, std::function<void(Event&)> fn) {
    Data d;
    d.owner = owner;
    d.operationKey = std::move(key);
    d.call = std::move(fn);
    return EventListener(std::move(d));
  }

  void operator()(Event& e) const {
    if (data_->tracked && !eng::Object::find(data_->ownerId)) return;
    if (data_->invoke) {
      data_->invoke(*data_, e);
    } else {
      data_->call(e);
    }
  }

  bool ownerAlive() const {
    return !data_->tracked || eng::Object::find(data_->ownerId) != nullptr;
  }

  friend bool operator==(const EventListener& a, const EventListener& b) {
    return a.data_->owner == b.data_->owner && a.data_->operationType == b.data_->operationType &&
           a.data_->operationSize == b.data_->operationSize &&
           std::memcmp(a.data_->operation.data(), b.data_->operation.data(),
                       a.data_->operationSize) == 0 &&
           a.data_->operationKey == b.data_->operationKey;
  }

 private:
  struct Data {
    const void* owner = nullptr;
    eng::ObjectId ownerId;
    bool tracked = false;
    std::type_index operationType = typeid(void);
    std::array<char, 2 * sizeof(void*)> operation{};  // an operation's member pointer
    std::size_t operationSize = 0;
    void (*invoke)(const Data&, Event&) = nullptr;  // calls `operation` on the owner
    std::string operationKey;  // the identity of a listener that is no operation
    std::function<void(Event&)> call;
  };
  explicit EventListener(Data d)
      : data_(std::allocate_shared<const Data>(eng::BlockAllocator<Data>(), std::move(d))) {}

  // Shared and never changed: a dispatch copies the list it walks, and a copy of a listener
  // is then a count, not a copy of its function.
  std::shared_ptr<const Data> data_;
};

}  // namespace Events
