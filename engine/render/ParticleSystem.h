#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace eng {

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 10;

  static void reflect(TypeBuilder<ParticleBurst>& t) {
    t.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
  }
};

// A particle effect described by data. Ranges are [min, max] pairs, drawn uniformly from the
// engine's generator (so a seeded run repeats its effects). Particles leave along the object's
// up axis, spread over `shapeAngle` degrees either side (cone) or over a full circle of
// directions (circle), from a point or from within `shapeRadius`.
//
// A system plays for `duration` seconds, over again while `looping`; it stays playing until its
// last particle has died. With stopAction Destroy its object is destroyed then, so an effect
// detached from what made it (transform().setParent(nullptr)) cleans up after itself.
class ParticleSystem : public Renderer {
 public:
  enum class Shape { Cone = 0, Circle = 1 };
  enum class StopAction { None = 0, Destroy = 1, Disable = 2 };

  ParticleSystem() { lit = false; }
  ParticleSystem(const ParticleSystem& other);

  float duration = 1.0f;
  bool looping = false;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  glm::vec2 startLifetime{1.0f, 1.0f};
  glm::vec2 startSpeed{2.0f, 4.0f};
  glm::vec2 startSize{0.2f, 0.3f};
  glm::vec2 startRotation{0.0f, 0.0f};    // degrees
  glm::vec2 angularVelocity{0.0f, 0.0f};  // degrees per second
  // Size at the end of a particle's life, as a fraction of its start size.
  float endSizeScale = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white().withAlpha(0.0f);
  // World units per second squared, downward.
  float gravity = 0.0f;
  // Fraction of speed lost per second.
  float drag = 0.0f;
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  Shape shape = Shape::Cone;
  float shapeAngle = 25.0f;
  float shapeRadius = 0.0f;
  std::string texture;
  bool additive = false;
  int maxParticles = 200;
  bool simulateInWorldSpace = true;
  StopAction stopAction = StopAction::None;

  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  void Clear();
  bool isPlaying() const { return playing_; }
  // How many times Play was asked for, restarts included: a shot's flashes are counted here.
  int playCount() const { return playCount_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return time_; }
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);

  void awake() override;
  void simulate(float dt) override;
  Bounds bounds() const override;
  bool hasContent() const override { return !particles_.empty(); }
  void draw(RenderSystem& system, const Camera& camera) override;

  static void reflect(TypeBuilder<ParticleSystem>& t);

 private:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
    float size;
    float rotation;
    float spin;
  };
  void emitOne();
  glm::vec3 worldOf(const Particle& p) const;

  std::vector<Particle> particles_;
  bool playing_ = false;
  int playCount_ = 0;
  bool emitting_ = false;
  float time_ = 0.0f;
  float delayLeft_ = 0.0f;
  float emitCarry_ = 0.0f;
  std::size_t nextBurst_ = 0;
};

}  // namespace eng
