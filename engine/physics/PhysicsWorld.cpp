#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

namespace {

b2BodyType toB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

Collider* colliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

int depthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {
  world_->SetContactListener(&tracker_);
  world_->SetContactFilter(&tracker_);
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world must not reach into it.
  for (Collider* c : colliders_) {
    c->fixtures_.clear();
    c->builtKey_.clear();
    c->checkedBody_ = nullptr;
    c->body_ = nullptr;
    c->ownBody_ = nullptr;
    c->rigidbody_ = nullptr;
    c->world_ = nullptr;
    c->index_ = Collider::kNotRegistered;
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->body_ = nullptr;
    rb->world_ = nullptr;
    rb->index_ = Rigidbody2D::kNotRegistered;
  }
  world_->SetContactListener(nullptr);
  world_.reset();
}

glm::vec2 PhysicsWorld::gravity() const {
  return toGlm(world_->GetGravity());
}

void PhysicsWorld::setGravity(glm::vec2 gravity) {
  world_->SetGravity(toB2(gravity));
}

void PhysicsWorld::setIterations(int velocityIterations, int positionIterations) {
  velocityIterations_ = std::max(1, velocityIterations);
  positionIterations_ = std::max(1, positionIterations);
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
  tracker_.setLayerCollision(layerA, layerB, collide);
  // Existing contacts are checked again at the next step.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
  }
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  return tracker_.layersCollide(layerA, layerB);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::addBody(Rigidbody2D& rb) {
  if (rb.index_ != Rigidbody2D::kNotRegistered) return;
  const Transform& t = rb.transform();
  const glm::vec2 p(t.position());
  const float r = t.rotation();
  b2BodyDef def;
  def.type = toB2(rb.bodyType);
  def.position = toB2(p);
  def.angle = glm::radians(r);
  def.linearVelocity = toB2(rb.pendingVelocity_);
  def.angularVelocity = glm::radians(rb.pendingAngularVelocity_);
  def.linearDamping = rb.linearDrag;
  def.angularDamping = rb.angularDrag;
  def.fixedRotation = rb.freezeRotation;
  def.bullet = rb.bullet;
  def.allowSleep = rb.allowSleep;
  def.enabled = rb.simulated;
  def.gravityScale = rb.gravityScale;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.world_ = this;
  rb.applied_ = {rb.bodyType,   rb.simulated,   rb.useAutoMass,    rb.mass,   rb.gravityScale,
                 rb.linearDrag, rb.angularDrag, rb.freezeRotation, rb.bullet, rb.allowSleep};
  rb.syncedPosition_ = p;
  rb.syncedRotation_ = r;
  rb.drivenThisStep_ = rb.drivenLastStep_ = false;
  rb.ownVelocity_ = rb.pendingVelocity_;
  rb.ownAngularVelocity_ = glm::radians(rb.pendingAngularVelocity_);
  rb.index_ = bodies_.size();
  bodies_.push_back(&rb);
  collidersChanged_ = true;
  auto [it, added] = bodyByObject_.try_emplace(&rb.gameObject(), &rb);
  if (!added) {
    Log::warning("\"" + rb.gameObject().name +
                 "\" has two Rigidbody2D; colliders ride on the first only");
  }
  // Colliders below that rode on an ancestor's body, or on bodies of their own, move here.
  // The list keeps its storage from one body to the next (taken, in case one is ever added
  // from inside).
  std::vector<Collider*> below = std::move(collidersBelow_);
  rb.gameObject().getComponentsInChildren(below, true);
  for (Collider* c : below) {
    c->checkedBody_ = nullptr;
    if (c->index_ != Collider::kNotRegistered) attach(*c);
  }
  collidersBelow_ = std::move(below);
  refreshMass(rb);
  if (rb.pendingImpulse_ != glm::vec2(0.0f)) {
    rb.body_->ApplyLinearImpulseToCenter(toB2(rb.pendingImpulse_), true);
  }
  if (rb.pendingAngularImpulse_ != 0.0f)
    rb.body_->ApplyAngularImpulse(rb.pendingAngularImpulse_, true);
  rb.pendingVelocity_ = glm::vec2(0.0f);
  rb.pendingAngularVelocity_ = 0.0f;
  rb.pendingImpulse_ = glm::vec2(0.0f);
  rb.pendingAngularImpulse_ = 0.0f;
}

void PhysicsWorld::removeBody(Rigidbody2D& rb) {
  if (rb.index_ == Rigidbody2D::kNotRegistered) return;
  // The body takes its fixtures along; their colliders look for another body at the next step
  // (or query), unless they are going away too. Every collider riding on it lets go, not only
  // those with a fixture now: one scaled to nothing has none, and would keep pointing here.
  for (Collider* c : colliders_) {
    if (c->rigidbody_ != &rb && c->body_ != rb.body_) continue;
    c->fixtures_.clear();
    c->builtKey_.clear();
    c->checkedBody_ = nullptr;
    c->body_ = nullptr;
    c->rigidbody_ = nullptr;
  }
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  collidersChanged_ = true;
  auto it = bodyByObject_.find(&rb.gameObject());
  if (it != bodyByObject_.end() && it->second == &rb) bodyByObject_.erase(it);
  bodies_[rb.index_] = bodies_.back();
  bodies_[rb.index_]->index_ = rb.index_;
  bodies_.pop_back();
  rb.index_ = Rigidbody2D::kNotRegistered;
  rb.world_ = nullptr;
}

void PhysicsWorld::applySettings(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  Rigidbody2D::Applied& a = rb.applied_;
  bool massChanged = false;
  if (rb.bodyType != a.bodyType) {
    if (rb.bodyType == RigidbodyType2D::Kinematic) {
      rb.ownVelocity_ = toGlm(b->GetLinearVelocity());
      rb.ownAngularVelocity_ = b->GetAngularVelocity();
    }
    b->SetType(toB2(rb.bodyType));
    a.bodyType = rb.bodyType;
    massChanged = true;
  }
  if (rb.simulated != a.simulated) b->SetEnabled(a.simulated = rb.simulated);
  if (rb.gravityScale != a.gravityScale) b->SetGravityScale(a.gravityScale = rb.gravityScale);
  if (rb.linearDrag != a.linearDrag) b->SetLinearDamping(a.linearDrag = rb.linearDrag);
  if (rb.angularDrag != a.angularDrag) b->SetAngularDamping(a.angularDrag = rb.angularDrag);
  if (rb.freezeRotation != a.freezeRotation) {
    b->SetFixedRotation(a.freezeRotation = rb.freezeRotation);
    massChanged = true;
  }
  if (rb.bullet != a.bullet) b->SetBullet(a.bullet = rb.bullet);
  if (rb.allowSleep != a.allowSleep) b->SetSleepingAllowed(a.allowSleep = rb.allowSleep);
  if (massChanged || rb.useAutoMass != a.useAutoMass || rb.mass != a.mass) refreshMass(rb);
}

void PhysicsWorld::refreshMass(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  rb.applied_.useAutoMass = rb.useAutoMass;
  rb.applied_.mass = rb.mass;
  if (!b || b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  if (rb.useAutoMass || !(rb.mass > 0.0f)) return;
  b2MassData md;
  b->GetMassData(&md);
  // Same shape of inertia, scaled to the mass asked for.
  const float k = md.mass > 0.0f ? rb.mass / md.mass : 1.0f;
  md.I *= k;
  md.mass = rb.mass;
  b->SetMassData(&md);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::addCollider(Collider& c) {
  if (c.index_ != Collider::kNotRegistered) return;
  c.world_ = this;
  c.index_ = colliders_.size();
  colliders_.push_back(&c);
  // Attached here: the others' frames are what they were.
  attach(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
  if (c.index_ == Collider::kNotRegistered) return;
  destroyFixtures(c);
  colliders_[c.index_] = colliders_.back();
  colliders_[c.index_]->index_ = c.index_;
  colliders_.pop_back();
  c.index_ = Collider::kNotRegistered;
  c.world_ = nullptr;
}

void PhysicsWorld::destroyFixtures(Collider& c) {
  if (c.body_) {
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
  }
  Rigidbody2D* rb = c.rigidbody_;
  c.fixtures_.clear();
  c.builtKey_.clear();
  c.body_ = nullptr;
  c.rigidbody_ = nullptr;
  if (c.ownBody_) {
    world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
  if (rb && rb->body_) refreshMass(*rb);
}

Rigidbody2D* PhysicsWorld::nearestBody(const GameObject& object) const {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    auto it = bodyByObject_.find(&t->gameObject());
    if (it != bodyByObject_.end()) return it->second;
  }
  return nullptr;
}

bool PhysicsWorld::unchangedSinceChecked(const Collider& c) const {
  const Rigidbody2D* rb = c.checkedBody_;
  // `rigidbody_` first: it tells whether `rb` is still there to look at.
  if (!rb || c.rigidbody_ != rb || c.body_ != rb->body_) return false;
  const Transform* p = &c.gameObject().transform();
  for (int i = 0; i < c.checkedLinks_; ++i, p = p->parent()) {
    const Collider::Link& link = c.checkedLink_[static_cast<std::size_t>(i)];
    if (p != link.transform) return false;
    const std::uint64_t changed =
        (Collider::bitsOf(glm::vec2(p->localPosition())) ^ Collider::bitsOf(link.position)) |
        (Collider::bitsOf(p->localRotation()) ^ Collider::bitsOf(link.rotation)) |
        (Collider::bitsOf(glm::vec2(p->localScale())) ^ Collider::bitsOf(link.scale));
    if (changed != 0) return false;
  }
  if (p != &rb->gameObject().transform() ||
      Collider::bitsOf(rb->checkScale_) != Collider::bitsOf(c.checkedBodyScale_)) {
    return false;
  }
  return c.builtWithSettings(c.gameObject().layer);
}

void PhysicsWorld::refreshColliders() {
  if (!collidersChanged_ && seenWatchedWrites_ == Transform::watchedWrites()) {
    // No transform a frame was made from was written: only the colliders' own settings and
    // those with nothing to go by (no body, or too deep below one) are looked at.
    for (Collider* c : colliders_) {
      if (!c->checkedBody_ || !c->builtWithSettings(c->gameObject().layer)) attach(*c);
    }
    return;
  }
  collidersChanged_ = false;
  seenWatchedWrites_ = Transform::watchedWrites();
  for (Rigidbody2D* rb : bodies_) {
    // Marked again each time: a body's chain may have grown a new parent since.
    for (Transform* p = &rb->transform(); p; p = p->parent()) p->watchScale();
    rb->checkScale_ = glm::vec2(rb->transform().lossyScale());
  }
  for (Collider* c : colliders_) {
    if (!unchangedSinceChecked(*c)) attach(*c);
  }
}

void PhysicsWorld::attach(Collider& c) {
  GameObject& object = c.gameObject();
  Transform& t = object.transform();
  Rigidbody2D* rb = nearestBody(object);

  // Where the shape sits in its body's frame. Built from local values only, so a body that
  // turns or moves leaves it bit for bit the same and nothing is rebuilt.
  ShapeFrame frame;
  c.checkedBody_ = nullptr;
  if (rb) {
    int links = 0;
    for (Transform* p = &t; p && p != &rb->transform(); p = p->parent()) {
      p->watchPose();
      frame = ShapeFrame::compose(ShapeFrame::local(*p), frame);
      if (links < Collider::kMaxLinks) {
        c.checkedLink_[static_cast<std::size_t>(links)] = {
            p, glm::vec2(p->localPosition()), p->localRotation(), glm::vec2(p->localScale())};
      }
      ++links;
    }
    for (Transform* p = &rb->transform(); p; p = p->parent()) p->watchScale();
    const glm::vec2 bodyScale(rb->transform().lossyScale());
    frame = ShapeFrame::compose(ShapeFrame::scale(bodyScale), frame);
    if (links <= Collider::kMaxLinks) {
      c.checkedBody_ = rb;
      c.checkedLinks_ = links;
      c.checkedBodyScale_ = bodyScale;
    }
  } else {
    frame = ShapeFrame::scale(glm::vec2(t.lossyScale()));
  }

  std::vector<float>& key = c.scratchKey_;
  c.buildKey(frame, key);

  const bool onSameBody =
      rb ? (c.rigidbody_ == rb && c.body_ == rb->body_) : (c.ownBody_ && c.body_ == c.ownBody_);
  if (onSameBody && key == c.builtKey_) {
    if (!rb) {
      // A collider without a body is static, but game code may still move it.
      const glm::vec2 p(t.position());
      const float r = t.rotation();
      if (p != c.ownBodyPosition_ || r != c.ownBodyRotation_) {
        c.ownBody_->SetTransform(toB2(p), glm::radians(r));
        c.ownBodyPosition_ = p;
        c.ownBodyRotation_ = r;
      }
    }
    return;
  }

  destroyFixtures(c);
  b2Body* body = nullptr;
  if (rb) {
    body = rb->body_;
  } else {
    const glm::vec2 p(t.position());
    const float r = t.rotation();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(p);
    def.angle = glm::radians(r);
    c.ownBody_ = world_->CreateBody(&def);
    c.ownBodyPosition_ = p;
    c.ownBodyRotation_ = r;
    body = c.ownBody_;
  }
  b2FixtureDef def;
  def.density = std::max(0.0f, c.density);
  def.friction = c.material.friction;
  def.restitution = c.material.bounciness;
  def.isSensor = c.isTrigger;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  c.builtLayer_ = std::clamp(object.layer, 0, 31);
  c.createFixtures(*body, frame, def);
  c.body_ = body;
  c.rigidbody_ = rb;
  std::swap(c.builtKey_, c.scratchKey_);
  if (rb) refreshMass(*rb);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::step(Phase phase) {
  if (phase == Phase::Contacts) {
    tracker_.deliver();
    return;
  }
  if (phase != Phase::Physics) return;
  const float dt = engine_.time().deltaTime;
  if (!(dt > 0.0f)) return;
  prepareBodies(dt);
  world_->Step(dt, velocityIterations_, positionIterations_);
  writeBackBodies();
}

void PhysicsWorld::prepareBodies(float dt) {
  refreshColliders();

  for (Rigidbody2D* rb : bodies_) {
    applySettings(*rb);
    b2Body* b = rb->body_;
    const Transform& t = rb->transform();
    const glm::vec2 p(t.position());
    const float r = t.rotation();
    const bool moved = p != rb->syncedPosition_ || r != rb->syncedRotation_;
    rb->drivenLastStep_ = rb->drivenThisStep_;
    rb->drivenThisStep_ = false;
    if (b->GetType() == b2_kinematicBody) {
      bool teleport = false;
      if (moved) {
        const glm::vec2 delta = p - toGlm(b->GetPosition());
        // The shortest way round: 359 degrees after -1 is no turn at all.
        const float turn = std::remainder(glm::radians(r) - b->GetAngle(), 2.0f * b2_pi);
        // Box2D caps a step's motion; a jump beyond that is a teleport, not a sweep.
        if (glm::length(delta) < b2_maxTranslation && std::abs(turn) < b2_maxRotation) {
          b->SetLinearVelocity(toB2(delta / dt));
          b->SetAngularVelocity(turn / dt);
          rb->drivenThisStep_ = true;
        } else {
          teleport = true;
        }
      }
      if (teleport) b->SetTransform(toB2(p), glm::radians(r));
      if (!rb->drivenThisStep_ && (rb->drivenLastStep_ || teleport)) {
        b->SetLinearVelocity(toB2(rb->ownVelocity_));
        b->SetAngularVelocity(rb->ownAngularVelocity_);
      }
    } else if (moved) {
      b->SetTransform(toB2(p), glm::radians(r));
      if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    }
    rb->syncedPosition_ = p;
    rb->syncedRotation_ = r;
    rb->stepStartPosition_ = toGlm(b->GetPosition());
    rb->stepStartAngle_ = b->GetAngle();
  }
}

void PhysicsWorld::writeBackBodies() {
  // Parents first: writing a parent moves its children, whose own poses come after. Bodies of
  // one depth keep the world's order; the list keeps its storage from step to step.
  std::vector<MovedBody>& moved = movedScratch_;
  moved.clear();
  for (Rigidbody2D* rb : bodies_) {
    const b2Body* b = rb->body_;
    if (b->GetType() == b2_staticBody || !b->IsEnabled() || rb->drivenThisStep_) continue;
    if (toGlm(b->GetPosition()) == rb->stepStartPosition_ && b->GetAngle() == rb->stepStartAngle_) {
      continue;
    }
    moved.push_back({depthOf(rb->transform()), moved.size(), rb});
  }
  std::sort(moved.begin(), moved.end(), [](const MovedBody& x, const MovedBody& y) {
    return x.depth != y.depth ? x.depth < y.depth : x.order < y.order;
  });
  for (const MovedBody& m : moved) {
    Rigidbody2D* rb = m.body;
    const b2Body* b = rb->body_;
    Transform& t = rb->transform();
    const glm::vec2 p = toGlm(b->GetPosition());
    t.setPosition(glm::vec3(p, t.position().z));
    t.setRotation(glm::degrees(b->GetAngle()));
    rb->syncedPosition_ = glm::vec2(t.position());
    rb->syncedRotation_ = t.rotation();
  }
}

// ---------------------------------------------------------------- queries

float PhysicsWorld::reachFrom(glm::vec2 origin) const {
  bool any = false;
  b2AABB box;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        if (any) {
          box.Combine(f->GetAABB(i));
        } else {
          box = f->GetAABB(i);
          any = true;
        }
      }
    }
  }
  if (!any) return 0.0f;
  float reach = 0.0f;
  for (glm::vec2 corner : {glm::vec2(box.lowerBound.x, box.lowerBound.y),
                           glm::vec2(box.upperBound.x, box.lowerBound.y),
                           glm::vec2(box.lowerBound.x, box.upperBound.y),
                           glm::vec2(box.upperBound.x, box.upperBound.y)}) {
    reach = std::max(reach, glm::length(corner - origin));
  }
  return reach + 1.0f;
}

void PhysicsWorld::cast(glm::vec2 origin, glm::vec2 direction, float distance,
                        std::uint32_t layerMask, bool all, std::vector<RaycastHit2D>& hits) {
  hits.clear();
  // Colliders set up or changed since the step are seen as they are now.
  refreshColliders();
  const float len2 = glm::dot(direction, direction);
  if (!(len2 > 0.0f) || !(distance > 0.0f)) return;
  const glm::vec2 dir = direction / std::sqrt(len2);
  const float length = std::isfinite(distance) ? distance : reachFrom(origin);
  if (!(length > 0.0f)) return;

  struct Callback : b2RayCastCallback {
    std::uint32_t mask = 0;
    bool hitTriggers = false;
    bool all = false;
    float length = 0.0f;
    std::vector<RaycastHit2D>* hits = nullptr;
    bool found = false;
    RaycastHit2D nearest;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
      Collider* c = colliderOf(f);
      if (!c) return -1.0f;
      if (f->IsSensor() && !hitTriggers) return -1.0f;
      const int layer = std::clamp(c->gameObject().layer, 0, 31);
      if (((mask >> layer) & 1u) == 0) return -1.0f;
      RaycastHit2D hit;
      hit.collider = c;
      hit.rigidbody = c->attachedRigidbody();
      hit.point = toGlm(point);
      hit.centroid = hit.point;
      hit.normal = toGlm(normal);
      hit.fraction = fraction;
      hit.distance = fraction * length;
      if (all) {
        hits->push_back(hit);
        return 1.0f;
      }
      // Box2D clips the ray to each fraction returned, so a later report is always nearer.
      if (!found || hit.fraction <= nearest.fraction) nearest = hit;
      found = true;
      return fraction;
    }
  } cb;
  cb.mask = layerMask;
  cb.hitTriggers = queriesHitTriggers_;
  cb.all = all;
  cb.length = length;
  cb.hits = &hits;
  world_->RayCast(&cb, toB2(origin), toB2(origin + dir * length));
  if (!all) {
    if (cb.found) hits.push_back(cb.nearest);
    return;
  }
  // Nearest first, hits at the same distance in the order reported (the buffer's order, kept
  // by the index: a stable sort would want storage of its own).
  for (std::size_t i = 1; i < hits.size(); ++i) {
    for (std::size_t k = i; k > 0 && hits[k].fraction < hits[k - 1].fraction; --k) {
      std::swap(hits[k], hits[k - 1]);
    }
  }
  // A collider made of several pieces counts once, at its nearest.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const bool seen =
        std::any_of(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(kept),
                    [&](const RaycastHit2D& u) { return u.collider == hits[i].collider; });
    if (seen) continue;
    if (kept != i) hits[kept] = hits[i];
    ++kept;
  }
  hits.resize(kept);
}

RaycastHit2D PhysicsWorld::raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                   std::uint32_t layerMask) {
  cast(origin, direction, distance, layerMask, false, nearestScratch_);
  return nearestScratch_.empty() ? RaycastHit2D{} : nearestScratch_.front();
}

std::vector<RaycastHit2D> PhysicsWorld::raycastAll(glm::vec2 origin, glm::vec2 direction,
                                                   float distance, std::uint32_t layerMask) {
  std::vector<RaycastHit2D> hits;
  cast(origin, direction, distance, layerMask, true, hits);
  return hits;
}

void PhysicsWorld::raycastAll(glm::vec2 origin, glm::vec2 direction,
                              std::vector<RaycastHit2D>& hits, float distance,
                              std::uint32_t layerMask) {
  cast(origin, direction, distance, layerMask, true, hits);
}

}  // namespace eng
