#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace eng {

class Animator;

// Advances every enabled animator of an active object in the Animators phase, in the order
// they were enabled, and keeps the controllers read so far.
class AnimationSystem : public System {
 public:
  void step(Phase phase) override;
  Phases phases() const override { return phaseBit(Phase::Animators); }

  // The controller at `resourcePath`, read once. Throws ContentError.
  std::shared_ptr<const AnimatorController> controller(const std::string& resourcePath);
  void clearCache() { controllers_.clear(); }

  // Through the current engine's system when there is one, else read afresh.
  static std::shared_ptr<const AnimatorController> load(const std::string& resourcePath);

  void animatorEnabled(const Animator& animator);
  void animatorDisabled(const Animator& animator);

 private:
  std::vector<ObjectId> running_;
  std::vector<ObjectId> scratch_;  // kept to spare an allocation per tick
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace eng
