/*
 * Gives each object a slot in a process-wide table and turns ids back into live pointers.
 * Construction acquires a slot and destruction releases it. A lookup succeeds only while the id's
 * generation equals the slot's.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/BlockPool.h"

namespace eng {

namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;

  ObjectId acquire(Object* object) {
    std::uint32_t index;
    // Freed slots are reused first, the latest one foremost, so the table grows only when every
    // slot is taken.
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
    }
    slots[index].object = object;
    ++live;
    return ObjectId{index, slots[index].generation};
  }

  void release(ObjectId id) {
    // For example, freeing id {3, 1} moves slot 3 to generation 2; its next occupant gets {3, 2},
    // and find({3, 1}) returns null.
    Slot& slot = slots[id.index];
    slot.object = nullptr;
    // Skip 0 on wrap-around: it means "null".
    if (++slot.generation == 0) slot.generation = 1;
    freeList.push_back(id.index);
    --live;
  }
};

SlotTable& table() {
  static SlotTable t;
  return t;
}

}  // namespace

Object::Object() : id_(table().acquire(this)) {}
Object::Object(const Object&) : id_(table().acquire(this)) {}
Object::~Object() {
  table().release(id_);
}

void* Object::operator new(std::size_t size) {
  return BlockPool::allocate(size);
}

// Because the destructor is virtual, a delete through a base pointer still passes the full
// object's size, matching the one given to allocate.
void Object::operator delete(void* p, std::size_t size) noexcept {
  BlockPool::release(p, size);
}

Object* Object::find(ObjectId id) {
  if (id.isNull()) return nullptr;
  auto& t = table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::liveCount() {
  return table().live;
}

}  // namespace eng
