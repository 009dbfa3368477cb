#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace eng {
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace eng

// The strong target of the double-gun level: it rises into view from below, takes `hitTimes`
// hits, each of which pushes it up again while it is low, and explodes on the last one. Its
// life goes to the rules over `LifeEvent`; its end, however it comes, is a broken target worth
// `SpecialScord`.
class DoubleGunTarget : public eng::Component {
 public:
  eng::Ref<eng::Rigidbody2D> rigidbody2D;
  eng::Ref<eng::ParticleSystem> particle;
  eng::Ref<eng::SpriteRenderer> sprite;
  float upSpeed = 10.0f;
  std::int32_t hitTimes = 10;
  std::int32_t life = 10;
  std::int32_t hitLife = 10;
  std::int32_t SpecialScord = 300;
  std::string sparkPrefab;
  bool isVisable = false;

  // At or below this height a hit pushes the target up again.
  static constexpr float kPushHeight = 4.2f;

  void awake() override;
  void start() override;
  void onDestroy() override;
  void onCollisionEnter(const eng::Collision& collision) override;
  void onBecameVisible() override;
  void onBecameInvisible() override;

  // Kept for the templates that bind it; it does nothing.
  void MoveToTop() {}

  static void reflect(eng::TypeBuilder<DoubleGunTarget>& t);
};
