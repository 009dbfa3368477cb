#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

// A weak reference to a game object or component. It reads as null once its target is
// destroyed (at the end-of-frame flush, not at the Destroy call), so "if it still exists" is a
// null test. Never dangles: the slot's generation guards against reuse.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    // A Ref is only ever made from a T (or remapped to a copy of one), and the generation proves
    // the slot still holds that object, so the downcast is exact.
    return static_cast<T*>(Object::find(id_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isNull() const { return get() == nullptr; }

  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }
  // Points at another object of the same type; used when a copied tree re-targets its
  // internal references.
  void rebind(ObjectId id) { id_ = id; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.isNull(); }

 private:
  ObjectId id_;
};

}  // namespace eng
