#pragma once

#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/tween/Tween.h"

namespace eng {

class Engine;

// Owns every running tween and advances them in Phase::Tweens. A tween whose owner is gone is
// dropped before it would run again; a tween created during the pass first runs next tick.
class TweenSystem : public System {
 public:
  explicit TweenSystem(Engine& engine) : engine_(engine) {}

  void add(std::shared_ptr<Tween> tween);
  void step(Phase phase) override;
  Phases phases() const override { return phaseBit(Phase::Tweens); }

  // By target (the transform, sprite, light or widget passed when the tween was made). Each
  // returns how many tweens it touched.
  int kill(const void* target, bool complete = false);
  int complete(const void* target, bool withCallbacks = true);
  int killOwner(const GameObject& owner);
  int killAll();
  // Running tweens (not counting those nested in sequences).
  int activeCount() const;
  bool isTweening(const void* target) const;

 private:
  void prune();
  // Calls `fn` on each running tween of `target`; returns how many.
  template <class F>
  int eachOfTarget(const void* target, F&& fn);

  Engine& engine_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::shared_ptr<Tween>> pass_;
  std::vector<std::shared_ptr<Tween>> byTarget_;
};

}  // namespace eng
