#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace eng {
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace eng
class LevelHud;

// The falling object that closes a happy level: it comes down from the top once the thrown
// bottles are over, every bullet knocks it back up and scores, and when the special timer runs
// out it explodes. However it goes, its end counts as a broken target for the rules.
class BowiControl : public eng::Component {
 public:
  glm::vec3 location{0.0f, 12.0f, 0.0f};
  float downSpeed = 3.0f;
  bool startDown = false;
  eng::Ref<eng::Rigidbody2D> rigidbody2D;
  eng::Ref<LevelHud> levelUI;
  eng::Ref<eng::ParticleSystem> system;
  eng::Ref<eng::SpriteRenderer> sprite;
  std::string sparkPrefab;
  bool isVisable = false;

  // Its top place and the height above which a hit sends it back there.
  static constexpr float kTop = 4.2f;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void onCollisionEnter(const eng::Collision& collision) override;
  void onBecameVisible() override;
  void onBecameInvisible() override;

  void MoveToPosition();
  void StopDown();

  static void reflect(eng::TypeBuilder<BowiControl>& t);
};
