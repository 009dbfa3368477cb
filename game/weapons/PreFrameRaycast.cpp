#include "game/weapons/PreFrameRaycast.h"

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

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
  hitInfo = physics->raycast({origin.x, origin.y}, {up.x, up.y});
}

void PreFrameRaycast::reflect(eng::TypeBuilder<PreFrameRaycast>& t) {
  t.op("Cast", &PreFrameRaycast::Cast);
}
