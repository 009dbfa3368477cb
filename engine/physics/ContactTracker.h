#pragma once

#include <box2d/b2_world_callbacks.h>

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

class Collider;

// Collects Box2D's contact begin and end events while the world steps (or while fixtures are
// removed), one record per pair of colliders, and delivers them afterwards, when game code may
// change the world again. It also filters contacts by collision layer.
//
// Events are netted per delivery: a pair whose fixtures were rebuilt (ended and began again
// before anyone was told) stays touching and hears nothing; a pair that began and ended
// within one step hears its enter and then its exit.
class ContactTracker : public b2ContactListener, public b2ContactFilter {
 public:
  ContactTracker();

  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Calls onCollisionEnter/Exit or onTriggerEnter/Exit on the components of both objects.
  void deliver();
  // Pairs currently touching or waiting to be told.
  std::size_t pairCount() const { return pairs_.size(); }

 private:
  struct Key {
    ObjectId a, b;  // a < b
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return ObjectIdHash()(k.a) * 31u ^ ObjectIdHash()(k.b);
    }
  };
  struct Contact {
    int count = 0;
    std::array<glm::vec2, 2> points{};
    glm::vec2 normal{0.0f};  // from a toward b
    glm::vec2 velocityA{0.0f}, velocityB{0.0f};
  };
  struct Pair {
    Ref<Collider> a, b;
    int touching = 0;  // fixture contacts touching now
    bool trigger = false;
    bool delivered = false;  // an enter was delivered and no exit yet
    bool began = false;      // began since the last delivery
    bool queued = false;     // listed in changed_
    Contact contact;         // as it was when the pair began
  };
  enum class Kind { Enter, Exit };
  struct Delivery {
    Kind kind;
    bool trigger;
    Ref<Collider> a, b;
    Contact contact;
  };

  void queue(const Key& key, Pair& pair);
  void sendCollision(const Delivery& d, bool toA);
  void sendTrigger(const Delivery& d, bool toA);

  std::array<std::uint32_t, 32> matrix_;
  std::unordered_map<Key, Pair, KeyHash> pairs_;
  std::vector<Key> changed_;
  std::vector<Delivery> deliveries_;
  std::vector<Key> keysScratch_;
  std::vector<ObjectId> idsScratch_;
};

}  // namespace eng
