#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

namespace eng {
class ParticleSystem;
class SpriteRenderer;
class GameObject;
}  // namespace eng
namespace Events {
class GunShootEvent;
}
class Roulette;

// A breakable target on the wheel or thrown across the screen. `TargetType` counts its hit
// layers; every hit is reported on the event bus for the rules and the player controller.
class Target : public eng::Component {
 public:
  // Look of the target's debris; carried by the templates, read by nothing yet.
  struct TargetData {
    eng::Color poofColor;
    eng::Color bubbleColor;
    eng::Color dropColor;
    eng::Color splatterColor;
    eng::Material bigPartMaterial;
    eng::Material mediumPartMaterial;
    eng::Material smallPartMaterial;
    std::string sp;

    static void reflect(eng::TypeBuilder<TargetData>& t);
  };

  static constexpr std::int32_t ZEROSECORD = 0;
  static constexpr std::int32_t ONESECORD = 1;
  static constexpr std::int32_t TWOSECORD = 2;
  static constexpr std::int32_t THREESECORD = 3;
  static constexpr std::int32_t FOURSECORD = 4;
  static constexpr std::int32_t FIVESECORD = 5;

  std::int32_t TargetType = 1;
  std::int32_t TargetSoundType = 0;
  bool isGift = false;
  bool isFastSpeed = false;
  bool isSlowSpeed = false;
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
  // Cracked pictures: element k is shown when k + 1 layers remain.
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

  // One hit: from a bullet's contact, or from the bomb on every target at once.
  void HitOn();
  void ResetTag(Events::GunShootEvent& e);

  static void reflect(eng::TypeBuilder<Target>& t);

 private:
  bool explodeReleased_ = false;  // the break burst has been handed its own end
};
