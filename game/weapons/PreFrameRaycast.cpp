#include "game/weapons/PreFrameRaycast.h"

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/PhysicsLayers.h"

void PreFrameRaycast::awake() {
  tr = &gameObject();
}

void PreFrameRaycast::update() {
  Cast();
}

void PreFrameRaycast::Cast() {
  hitInfo = {};
  const eng::GameObject* from = tr.get();
  auto* physics = eng::engine().system<eng::PhysicsWorld>();
  if (!from || !physics) return;
  const glm::vec3 origin = from->transform().position();
  const glm::vec3 up = from->transform().up();
  hitInfo = physics->raycast({origin.x, origin.y}, {up.x, up.y}, eng::PhysicsWorld::kUnlimited,
                             BulletLayers(*physics));
}

std::uint32_t PreFrameRaycast::BulletLayers(const eng::PhysicsWorld& physics) {
  std::uint32_t mask = 0;
  for (int layer = 0; layer < 32; ++layer) {
    if (physics.layersCollide(PhysicsLayers::Bullets, layer)) mask |= 1u << layer;
  }
  // A volley's bullets never meet each other, whether or not a gun has said so to the world yet.
  mask &= ~(1u << PhysicsLayers::Bullets);
  return mask & eng::PhysicsWorld::kDefaultRaycastLayers;
}

void PreFrameRaycast::reflect(eng::TypeBuilder<PreFrameRaycast>& t) {
  t.op("Cast", &PreFrameRaycast::Cast);
}
