#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

namespace eng {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace eng
class Roulette;

// What every breakable target is made of, on the wheel (Target) or from the thrower
// (ThrowTarge): its hit layers, its pieces and debris, its cracked pictures, its scores and the
// flags of its one counted hit. Written once here so the two cannot drift apart.
struct TargetLook {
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
  // Cracked pictures: element k is shown when k + 1 layers remain.
  std::vector<std::string> Breakbottles;
  eng::Ref<eng::ParticleSystem> cap_explode;
  bool isNotHitOn = true;
  bool isHit = false;
  eng::Ref<Roulette> roulette;
  bool isInCamera = false;
  bool CanAddSecord = false;
  eng::Ref<eng::ParticleSystem> _explode;

 protected:
  // The parts a target's template carries on its own object: the picture, and the break and
  // cap bursts as its first two children.
  void findParts(eng::GameObject& self);
  // The wheel the target sits on, if any (a thrown bottle has none).
  void findWheel(eng::GameObject& self);
};
