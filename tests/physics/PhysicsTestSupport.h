#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physicstest {

// An engine at the game's 120 ticks per second with the input and physics modules only.
struct PhysicsScene {
  eng::Engine engine;
  eng::PhysicsWorld* world = nullptr;

  PhysicsScene() {
    eng::installInputModule(engine);
    eng::installPhysicsModule(engine);
    engine.setTargetFrameRate(120);
    world = engine.system<eng::PhysicsWorld>();
  }

  eng::GameObject* object(const std::string& name, glm::vec2 position, float rotation = 0.0f,
                          eng::Transform* parent = nullptr) {
    eng::GameObject* o = engine.createObject(name, parent);
    o->transform().setLocalPosition(glm::vec3(position, 0.0f));
    o->transform().setLocalRotation(rotation);
    return o;
  }

  eng::Rigidbody2D* body(eng::GameObject* o, eng::RigidbodyType2D type) {
    auto* rb = o->addComponent<eng::Rigidbody2D>();
    rb->setBodyType(type);
    return rb;
  }

  eng::CircleCollider2D* circle(eng::GameObject* o, float radius) {
    auto* c = o->addComponent<eng::CircleCollider2D>();
    c->radius = radius;
    return c;
  }

  eng::BoxCollider2D* box(eng::GameObject* o, glm::vec2 size) {
    auto* c = o->addComponent<eng::BoxCollider2D>();
    c->size = size;
    return c;
  }
};

// Everything one object was told, in order.
class ContactLog : public eng::Component {
 public:
  struct Entry {
    std::string kind;  // "enter", "exit", "triggerEnter", "triggerExit"
    std::string other;
    eng::ObjectId otherCollider;
    eng::Collision collision;
  };
  std::vector<Entry> entries;
  std::function<void(const eng::Collision&)> onEnter;

  void onCollisionEnter(const eng::Collision& c) override {
    entries.push_back({"enter", c.gameObject->name, c.collider->id(), c});
    if (onEnter) onEnter(c);
  }
  void onCollisionExit(const eng::Collision& c) override {
    entries.push_back({"exit", c.gameObject->name, c.collider->id(), c});
  }
  void onTriggerEnter(eng::Collider& other) override {
    entries.push_back({"triggerEnter", other.gameObject().name, other.id(), {}});
  }
  void onTriggerExit(eng::Collider& other) override {
    entries.push_back({"triggerExit", other.gameObject().name, other.id(), {}});
  }
  int count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : entries) n += e.kind == kind;
    return n;
  }
};

}  // namespace physicstest
