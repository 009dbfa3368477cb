/*
 * Turns Box2D's contact callbacks, which come per fixture, into enter and exit hooks per pair of
 * colliders. The callbacks only update the pair's record and list its key as changed. deliver()
 * later goes through that list, settles what each pair is owed, and only then calls hooks, on side
 * a's object before side b's. A pair is keyed with the smaller object id first, so its events find
 * the same record whichever way round the fixtures arrive.
 */
#include "engine/physics/ContactTracker.h"

#include <box2d/box2d.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace eng {

namespace {

Collider* colliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

bool lessId(ObjectId x, ObjectId y) {
  return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}

bool validLayer(int layer) {
  return layer >= 0 && layer < 32;
}

}  // namespace

ContactTracker::ContactTracker() {
  // With every bit set, all 32 layers collide with each other until a pair is switched off.
  matrix_.fill(0xFFFFFFFFu);
}

void ContactTracker::setLayerCollision(int a, int b, bool collide) {
  if (!validLayer(a) || !validLayer(b)) return;
  if (collide) {
    // Both rows change together so the answer is the same for (a, b) and (b, a): switching off 1
    // and 3 clears bit 3 of row 1 and bit 1 of row 3.
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
}

bool ContactTracker::layersCollide(int a, int b) const {
  // Besides answering for layers that do not exist, this keeps the index and the shift below
  // within range.
  if (!validLayer(a) || !validLayer(b)) return false;
  return (matrix_[a] >> b) & 1u;
}

bool ContactTracker::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const Collider* a = colliderOf(fa);
  const Collider* b = colliderOf(fb);
  if (!a || !b) return true;
  // Compares the layers stored in the colliders, not the ones their objects have at this moment.
  return layersCollide(a->builtLayer_, b->builtLayer_);
}

void ContactTracker::queue(const Key& key, Pair& pair) {
  // However many events a pair gets before a delivery, its key is listed once, so deliver()
  // handles it once.
  if (pair.queued) return;
  pair.queued = true;
  changed_.push_back(key);
}

void ContactTracker::BeginContact(b2Contact* c) {
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  Collider* ca = colliderOf(fa);
  Collider* cb = colliderOf(fb);
  if (!ca || !cb || ca == cb) return;
  // Box2D's A and B need not match the record's a and b; `swapped` says when everything read from
  // the contact has to be turned round.
  const bool swapped = lessId(cb->id(), ca->id());
  const Key key = swapped ? Key{cb->id(), ca->id()} : Key{ca->id(), cb->id()};
  auto [it, inserted] = pairs_.try_emplace(key);
  Pair& p = it->second;
  if (inserted) {
    p.a = swapped ? cb : ca;
    p.b = swapped ? ca : cb;
  }
  // Colliders made of several fixtures can touch in several places. With two contacts the count is
  // 2, and the pair has parted only when both have ended.
  ++p.touching;
  // Only the first contact of a pair not yet announced is recorded; further ones, or a rebuild of
  // the fixtures, leave the record as it is.
  if (!p.delivered && !p.began) {
    // The contact as it is when it starts: where, which way, how fast.
    p.trigger = fa->IsSensor() || fb->IsSensor();
    Contact& info = p.contact;
    info = Contact{};
    if (!p.trigger) {
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      info.count = c->GetManifold()->pointCount;
      for (int i = 0; i < info.count && i < 2; ++i) info.points[i] = toGlm(wm.points[i]);
      // Box2D's normal points from fixture A to fixture B, so it is negated for a swapped pair to
      // keep running from a toward b.
      info.normal = swapped ? -toGlm(wm.normal) : toGlm(wm.normal);
      const b2Body* bodyA = (swapped ? fb : fa)->GetBody();
      const b2Body* bodyB = (swapped ? fa : fb)->GetBody();
      // Both velocities are taken at the same world point; without a contact point, a's centre of
      // mass stands in.
      const b2Vec2 at = info.count > 0 ? wm.points[0] : bodyA->GetWorldCenter();
      info.velocityA = toGlm(bodyA->GetLinearVelocityFromWorldPoint(at));
      info.velocityB = toGlm(bodyB->GetLinearVelocityFromWorldPoint(at));
    }
  }
  p.began = true;
  queue(key, p);
}

void ContactTracker::EndContact(b2Contact* c) {
  const Collider* ca = colliderOf(c->GetFixtureA());
  const Collider* cb = colliderOf(c->GetFixtureB());
  if (!ca || !cb || ca == cb) return;
  const Key key = lessId(cb->id(), ca->id()) ? Key{cb->id(), ca->id()} : Key{ca->id(), cb->id()};
  auto it = pairs_.find(key);
  if (it == pairs_.end()) return;
  if (it->second.touching > 0) --it->second.touching;
  // The record is kept even when the count reaches zero, because deliver() still needs it to send
  // the exit and erases it afterwards.
  queue(key, it->second);
}

void ContactTracker::deliver() {
  if (changed_.empty()) return;
  // Both lists keep their storage from one delivery to the next.
  std::vector<Key> keys;
  keys.swap(changed_);
  changed_.swap(keysScratch_);
  changed_.clear();
  // Decide everything first: hooks may end or begin contacts (disabling a collider, say),
  // which then wait for the next delivery.
  std::vector<Delivery> batch;
  batch.swap(deliveries_);
  batch.clear();
  for (const Key& key : keys) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) continue;
    Pair& p = it->second;
    p.queued = false;
    // A new pair that touched and parted has began set and touching 0, so it gets both. A rebuilt
    // pair has delivered and began set and touching 1, so it gets neither.
    const bool enter = !p.delivered && p.began;
    const bool exit = p.touching == 0 && (p.delivered || enter);
    if (enter) batch.push_back({Kind::Enter, p.trigger, p.a, p.b, p.contact});
    if (exit) batch.push_back({Kind::Exit, p.trigger, p.a, p.b, Contact{}});
    p.began = false;
    p.delivered = p.touching > 0;
    // This must come last, as p refers into the erased entry; the batch has its own copies of what
    // it needs.
    if (p.touching == 0) pairs_.erase(it);
  }
  for (const Delivery& d : batch) {
    if (d.trigger) {
      sendTrigger(d, true);
      sendTrigger(d, false);
    } else {
      sendCollision(d, true);
      sendCollision(d, false);
    }
  }
  batch.clear();
  deliveries_.swap(batch);
  keys.clear();
  keysScratch_.swap(keys);
}

void ContactTracker::sendCollision(const Delivery& d, bool toA) {
  const Ref<Collider>& selfRef = toA ? d.a : d.b;
  const Ref<Collider>& otherRef = toA ? d.b : d.a;
  if (!selfRef || !otherRef) return;
  // The list keeps its storage from call to call; it is taken while the hooks run, so that a
  // nested call would make one of its own.
  std::vector<ObjectId> ids = std::move(idsScratch_);
  ids.clear();
  // Ids are listed instead of pointers because a hook may add or destroy components while the loop
  // runs; each id is looked up again just before its call.
  for (const auto& c : selfRef->gameObject().components()) ids.push_back(c->id());
  const std::string_view hook = d.kind == Kind::Enter ? "onCollisionEnter" : "onCollisionExit";
  for (ObjectId id : ids) {
    auto* target = static_cast<Component*>(Object::find(id));
    if (!target || !target->enabled()) continue;
    // An earlier hook may have removed either side for good.
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();
    if (!self || !other) break;
    Collision col;
    col.collider = other;
    col.otherCollider = self;
    col.gameObject = &other->gameObject();
    col.rigidbody = other->attachedRigidbody();
    col.contactCount = d.contact.count;
    col.points = d.contact.points;
    col.point = d.contact.points[0];
    // The stored normal runs from a toward b; each side hears the way it is pushed.
    col.normal = toA ? -d.contact.normal : d.contact.normal;
    // With a moving at (3, 0) and b at rest, a is told (-3, 0) and b is told (3, 0).
    col.relativeVelocity =
        toA ? d.contact.velocityB - d.contact.velocityA : d.contact.velocityA - d.contact.velocityB;
    Engine::guardHook(*target, hook, [&] {
      if (d.kind == Kind::Enter) {
        target->onCollisionEnter(col);
      } else {
        target->onCollisionExit(col);
      }
    });
  }
  idsScratch_ = std::move(ids);
}

void ContactTracker::sendTrigger(const Delivery& d, bool toA) {
  const Ref<Collider>& selfRef = toA ? d.a : d.b;
  const Ref<Collider>& otherRef = toA ? d.b : d.a;
  if (!selfRef || !otherRef) return;
  // The list keeps its storage from call to call; it is taken while the hooks run, so that a
  // nested call would make one of its own.
  std::vector<ObjectId> ids = std::move(idsScratch_);
  ids.clear();
  for (const auto& c : selfRef->gameObject().components()) ids.push_back(c->id());
  const std::string_view hook = d.kind == Kind::Enter ? "onTriggerEnter" : "onTriggerExit";
  for (ObjectId id : ids) {
    auto* target = static_cast<Component*>(Object::find(id));
    if (!target || !target->enabled()) continue;
    Collider* other = otherRef.get();
    // The hook is passed a reference to the other collider, so the remaining components are
    // skipped once either side is gone.
    if (!selfRef || !other) break;
    Engine::guardHook(*target, hook, [&] {
      if (d.kind == Kind::Enter) {
        target->onTriggerEnter(*other);
      } else {
        target->onTriggerExit(*other);
      }
    });
  }
  idsScratch_ = std::move(ids);
}

}  // namespace eng
