#include "game/core/PhysicsLayers.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace PhysicsLayers {

void Apply(eng::Engine& engine) {
  if (auto* physics = engine.system<eng::PhysicsWorld>()) {
    physics->setLayerCollision(Thrown, Borders, false);
  }
}

}  // namespace PhysicsLayers
