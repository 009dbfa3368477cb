#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace eng {

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startDelay(other.startDelay),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startRotation(other.startRotation),
      angularVelocity(other.angularVelocity),
      endSizeScale(other.endSizeScale),
      startColor(other.startColor),
      endColor(other.endColor),
      gravity(other.gravity),
      drag(other.drag),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      shape(other.shape),
      shapeAngle(other.shapeAngle),
      shapeRadius(other.shapeRadius),
      texture(other.texture),
      additive(other.additive),
      maxParticles(other.maxParticles),
      simulateInWorldSpace(other.simulateInWorldSpace),
      stopAction(other.stopAction) {
  // A copy starts afresh: its particles and its clock are its own.
}

void ParticleSystem::awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  ++playCount_;
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emitCarry_ = 0.0f;
  nextBurst_ = 0;
  delayLeft_ = startDelay;
  std::sort(bursts.begin(), bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() {
  emitting_ = false;
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::emitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // Room for the most there can be, at once: a burst grows the list by nothing after that.
  if (particles_.capacity() < static_cast<std::size_t>(maxParticles)) {
    particles_.reserve(static_cast<std::size_t>(maxParticles));
  }
  Random& rnd = engine().random();
  Particle p{};
  float angle = 0.0f;  // degrees from the object's up axis
  if (shape == Shape::Cone) {
    angle = rnd.range(-shapeAngle, shapeAngle);
  } else {
    angle = rnd.range(0.0f, 360.0f);
  }
  const float rad = glm::radians(angle);
  glm::vec3 dir(-std::sin(rad), std::cos(rad), 0.0f);
  glm::vec3 offset = dir * (shapeRadius > 0.0f ? rnd.range(0.0f, shapeRadius) : 0.0f);
  const float speed = rnd.range(startSpeed.x, startSpeed.y);
  if (simulateInWorldSpace) {
    dir = transform().transformDirection(dir);
    offset = transform().transformDirection(offset);
    p.position = transform().position() + offset;
  } else {
    p.position = offset;
  }
  p.velocity = dir * speed;
  p.lifetime = std::max(0.001f, rnd.range(startLifetime.x, startLifetime.y));
  p.size = rnd.range(startSize.x, startSize.y);
  p.rotation = rnd.range(startRotation.x, startRotation.y);
  p.spin = rnd.range(angularVelocity.x, angularVelocity.y);
  particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  // Age what is alive first, so a particle born this tick is shown at its birth place.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    float step = dt;
    if (delayLeft_ > 0.0f) {
      const float waited = std::min(step, delayLeft_);
      delayLeft_ -= waited;
      step -= waited;
    }
    while (step > 0.0f && emitting_) {
      const float used = std::min(step, std::max(duration - time_, 0.0f));
      time_ += used;
      step -= used;
      // Bursts are sorted and consumed in order, so each fires once per cycle.
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
        Emit(bursts[nextBurst_].count);
        ++nextBurst_;
      }
      emitCarry_ += rateOverTime * used;
      const int whole = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(whole);
      Emit(whole);
      if (time_ >= duration) {
        if (looping && duration > 0.0f) {
          time_ = 0.0f;
          nextBurst_ = 0;
        } else {
          emitting_ = false;
        }
      }
    }
  }

  if (playing_ && !emitting_ && particles_.empty()) {
    playing_ = false;
    if (stopAction == StopAction::Destroy) {
      engine().destroy(&gameObject());
    } else if (stopAction == StopAction::Disable) {
      gameObject().setActive(false);
    }
  }
}

glm::vec3 ParticleSystem::worldOf(const Particle& p) const {
  return simulateInWorldSpace ? p.position : transform().transformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return {transform().position(), glm::vec3(0.0f)};
  Bounds b{worldOf(particles_[0]), glm::vec3(0.0f)};
  float biggest = 0.0f;
  for (const Particle& p : particles_) {
    b.encapsulate(worldOf(p));
    biggest = std::max(biggest, p.size);
  }
  b.size += glm::vec3(biggest, biggest, 0.0f);
  return b;
}

void ParticleSystem::draw(RenderSystem& system, const Camera& camera) {
  if (particles_.empty()) return;
  Geometry& g = system.scratchGeometry();
  const TextureCache::Entry* picture =
      system.textures().find(texture.empty() ? material.mainTexture : texture);
  g.texture = picture ? picture->texture : nullptr;
  // Corners of the picture in its texture (an atlas holds many).
  const float ua = picture ? picture->u0 : 0.0f, ub = picture ? picture->u1 : 1.0f;
  const float va = picture ? picture->v0 : 0.0f, vb = picture ? picture->v1 : 1.0f;
  const float ppu = camera.pixelsPerUnit();
  const float scale = transform().lossyScale().x;
  const float baseRotation = simulateInWorldSpace ? 0.0f : transform().rotation();
  Color tint = material.color;
  if (lit) tint = tint * system.multipliedLight();
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Color c = Color::lerp(startColor, endColor, t) * tint;
    const float size = p.size * (1.0f + (endSizeScale - 1.0f) * t) * scale;
    const float half = size * 0.5f * ppu;
    const glm::vec2 centre = camera.worldToPixel(worldOf(p));
    // Screen y runs down, so a counter-clockwise world turn is clockwise on screen.
    const float rad = glm::radians(-(p.rotation + baseRotation));
    const float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
    const glm::vec2 ax(cs, sn), ay(-sn, cs);
    const glm::vec2 a = centre - ax - ay, b = centre + ax - ay, c2 = centre + ax + ay,
                    d = centre - ax + ay;
    g.addQuad(makeVertex(a.x, a.y, c, ua, va), makeVertex(b.x, b.y, c, ub, va),
              makeVertex(c2.x, c2.y, c, ub, vb), makeVertex(d.x, d.y, c, ua, vb));
  }
  if (additive && material.shader == Material::kDefaultShader) {
    Material m = material;
    m.shader = "Sprites/Additive";
    system.submit(this, m, g);
  } else {
    system.submit(this, material, g);
  }
}

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  t.base<Renderer>()
      .field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startDelay", &ParticleSystem::startDelay)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startRotation", &ParticleSystem::startRotation)
      .field("angularVelocity", &ParticleSystem::angularVelocity)
      .field("endSizeScale", &ParticleSystem::endSizeScale)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("gravity", &ParticleSystem::gravity)
      .field("drag", &ParticleSystem::drag)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("bursts", &ParticleSystem::bursts)
      .field("shape", &ParticleSystem::shape)
      .field("shapeAngle", &ParticleSystem::shapeAngle)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("texture", &ParticleSystem::texture)
      .field("additive", &ParticleSystem::additive)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("simulateInWorldSpace", &ParticleSystem::simulateInWorldSpace)
      .field("stopAction", &ParticleSystem::stopAction);
}

}  // namespace eng
