#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/System.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastHit2D.h"

class b2World;
class b2Body;

namespace eng {

class Collider;
class Engine;
class GameObject;
class Rigidbody2D;
class Transform;

// The 2D physics world: one Box2D world in game units (the wheel's radius is 5), stepped once
// per tick by the tick's fixed duration.
//
// Phase::Physics: colliders are (re)attached to their bodies, bodies are brought to their
// transforms (kinematic bodies by velocity, the others by teleport), the world steps, and the
// bodies' poses are written back into their transforms. Phase::Contacts: the contacts that
// began or ended are delivered to the components of both objects. Nothing of game code runs
// inside Box2D's callbacks.
class PhysicsWorld : public System {
 public:
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  // Objects on this layer are not seen by ray casts with the default mask.
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void step(Phase phase) override;
  Phases phases() const override { return phaseBit(Phase::Physics) | phaseBit(Phase::Contacts); }

  glm::vec2 gravity() const;
  void setGravity(glm::vec2 gravity);
  void setIterations(int velocityIterations, int positionIterations);

  // Collision layers are the objects' `layer` (0 to 31); every pair collides unless turned off.
  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;

  // Whether ray casts report trigger colliders; off by default.
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // The closest collider the ray meets, from `origin` along `direction` for `distance` world
  // units (unlimited by default), among the layers in `layerMask`. A ray that starts inside a
  // collider does not hit that collider. `fraction` is the hit's share of `distance`; for an
  // unlimited ray, of the span that reaches every collider in the world.
  RaycastHit2D raycast(glm::vec2 origin, glm::vec2 direction, float distance = kUnlimited,
                       std::uint32_t layerMask = kDefaultRaycastLayers);
  // Every collider the ray meets, nearest first.
  std::vector<RaycastHit2D> raycastAll(glm::vec2 origin, glm::vec2 direction,
                                       float distance = kUnlimited,
                                       std::uint32_t layerMask = kDefaultRaycastLayers);
  // The same into `hits`, whose storage is kept: a caller that casts every frame keeps one
  // buffer and allocates nothing once it has grown.
  void raycastAll(glm::vec2 origin, glm::vec2 direction, std::vector<RaycastHit2D>& hits,
                  float distance = kUnlimited, std::uint32_t layerMask = kDefaultRaycastLayers);

  // Box2D's world, for tools and tests.
  b2World& box2d() { return *world_; }
  std::size_t bodyCount() const { return bodies_.size(); }
  std::size_t colliderCount() const { return colliders_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody2D;

  void addBody(Rigidbody2D& rb);
  void removeBody(Rigidbody2D& rb);
  void applySettings(Rigidbody2D& rb);
  void refreshMass(Rigidbody2D& rb);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  // Puts the collider's fixtures on the right body, in the right place; rebuilds only when
  // something they depend on changed.
  void attach(Collider& c);
  // attach() for every collider whose fixtures may be out of date (before a step or a query).
  void refreshColliders();
  // Whether nothing the collider's fixtures depend on changed since attach() last looked;
  // the bodies' checkScale_ must be fresh.
  bool unchangedSinceChecked(const Collider& c) const;
  void destroyFixtures(Collider& c);
  Rigidbody2D* nearestBody(const GameObject& object) const;

  void prepareBodies(float dt);
  void writeBackBodies();
  float reachFrom(glm::vec2 origin) const;
  void cast(glm::vec2 origin, glm::vec2 direction, float distance, std::uint32_t layerMask,
            bool all, std::vector<RaycastHit2D>& hits);

  Engine& engine_;
  // Declared before the world: Box2D calls the tracker while the world is torn down.
  ContactTracker tracker_;
  std::unique_ptr<b2World> world_;
  int velocityIterations_ = 8;
  int positionIterations_ = 3;
  bool queriesHitTriggers_ = false;
  std::vector<Rigidbody2D*> bodies_;
  // Its nodes come from the block pool: bodies come and go with every bullet.
  std::unordered_map<const GameObject*, Rigidbody2D*, std::hash<const GameObject*>, std::equal_to<>,
                     BlockAllocator<std::pair<const GameObject* const, Rigidbody2D*>>>
      bodyByObject_;
  std::vector<Collider*> collidersBelow_;  // scratch of addBody
  std::vector<Collider*> colliders_;
  // The colliders' frames were last looked at in full when Transform::watchedWrites() was this
  // and no body has come or gone since; until then a step only compares settings. A collider
  // that comes is attached as it comes, and one that goes changes no other's frame.
  std::uint64_t seenWatchedWrites_ = 0;
  bool collidersChanged_ = true;
  struct MovedBody {
    int depth;
    std::size_t order;
    Rigidbody2D* body;
  };
  std::vector<MovedBody> movedScratch_;
  std::vector<RaycastHit2D> nearestScratch_;
};

}  // namespace eng
