#include "engine/physics/PhysicsModule.h"

#include <memory>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

void installPhysicsModule(Engine& engine) {
  TypeRegistry::registerType<PhysicsMaterial2D>("PhysicsMaterial2D");
  TypeRegistry::registerType<Rigidbody2D>("Rigidbody2D");
  TypeRegistry::registerType<Collider>("Collider");
  TypeRegistry::registerType<CircleCollider2D>("CircleCollider2D");
  TypeRegistry::registerType<BoxCollider2D>("BoxCollider2D");
  TypeRegistry::registerType<PolygonCollider2D>("PolygonCollider2D");
  TypeRegistry::registerType<EdgeCollider2D>("EdgeCollider2D");
  if (!engine.system<PhysicsWorld>()) engine.addSystem(std::make_unique<PhysicsWorld>(engine));
}

}  // namespace eng
