#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/wheel/Target.h"

namespace eng {
class ParticleSystem;
class SpriteRenderer;
}  // namespace eng
namespace Events {
class GunShootEvent;
}
class Roulette;

// The bottle of the stand-alone thrower: one hit removes it, and its end, by a hit or by
// leaving the screen, is what brings the next bottle.
class ThrowTarge : public eng::Component {
 public:
  using TargetData = Target::TargetData;

  static constexpr std::int32_t ZEROSECORD = 0;
  static constexpr std::int32_t ONESECORD = 1;
  static constexpr std::int32_t TWOSECORD = 2;
  static constexpr std::int32_t THREESECORD = 3;
  static constexpr std::int32_t FOURSECORD = 4;
  static constexpr std::int32_t FIVESECORD = 5;

  std::int32_t TargetType = 1;
  bool isGift = false;
  eng::Ref<eng::ParticleSystem> bigPart;
  eng::Ref<eng::ParticleSystem> mediumPart;
  eng::Ref<eng::ParticleSystem> smallPart;
  eng::Ref<eng::ParticleSystem> drop;
  eng::Ref<eng::ParticleSystem> bubble;
  eng::Ref<eng::ParticleSystem> poof;
  eng::Ref<eng::ParticleSystem> splatter;
  bool debug = false;
  TargetData targetData;
  glm::vec2 validInclinedAngle{0.0f};
  eng::Ref<eng::SpriteRenderer> _spriteRenderer;
  std::array<std::int32_t, 6> secord{0, 1, 2, 3, 4, 5};
  bool firstBreak = true;
  std::vector<std::string> Breakbottles;
  eng::Ref<eng::ParticleSystem> cap_explode;
  bool isNotHitOn = true;
  bool isHit = false;
  eng::Ref<Roulette> roulette;
  bool isInCamera = false;
  bool CanAddSecord = false;
  eng::Ref<eng::ParticleSystem> _explode;

  void awake() override;
  void start() override;
  void onDestroy() override;
  void onCollisionEnter(const eng::Collision& collision) override;
  void onBecameVisible() override;
  void onBecameInvisible() override;

  void HitOn();
  void ResetTag(Events::GunShootEvent& e);

  static void reflect(eng::TypeBuilder<ThrowTarge>& t);
};
