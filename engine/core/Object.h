#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace eng {

// A handle to an engine object: a slot index plus the generation of the slot. Generation 0 is
// never handed out, so a default id is null; a freed slot bumps its generation, so an id taken
// before the free never answers for the slot's next occupant.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool isNull() const { return generation == 0; }
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

struct ObjectIdHash {
  std::size_t operator()(const ObjectId& id) const {
    return std::hash<std::uint64_t>()((std::uint64_t{id.index} << 32) | id.generation);
  }
};

// Base of everything a weak reference can point at (game objects and components). Each object
// holds one slot of the process-wide slot table for as long as it lives.
class Object {
 public:
  Object();
  Object(const Object&);  // a copy is a new object with a slot of its own
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  // Objects are made and freed all through play: their storage comes from the engine's block
  // pool (BlockPool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  ObjectId id() const { return id_; }

  // The live object in a slot, or null when the id is stale or null.
  static Object* find(ObjectId id);
  // Number of live objects, for leak checks in tests and tools.
  static std::size_t liveCount();

 private:
  ObjectId id_;
};

}  // namespace eng
