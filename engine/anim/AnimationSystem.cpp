/*
 * Runs the enabled animators in the Animators phase and caches parsed controllers by resource
 * path. Animators sign themselves in and out by id, and a step walks a copy of that list, looking
 * up every id afresh so that an object destroyed on the way is skipped.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace eng {

void AnimationSystem::step(Phase phase) {
  if (phase != Phase::Animators) return;
  // Animators removed without being disabled (their object never woke) drop out here.
  std::erase_if(running_, [](ObjectId id) { return Object::find(id) == nullptr; });
  // An animation event may enable or disable animators while we walk the list.
  scratch_ = running_;
  const float dt = engine().time().deltaTime;
  // An animator enabled during the walk is not in the copy and waits for the next step; one
  // disabled meanwhile still is, hence the check.
  for (ObjectId id : scratch_) {
    auto* animator = static_cast<Animator*>(Object::find(id));
    if (!animator || !animator->isActiveAndEnabled()) continue;
    Engine::guard("Animator.update", [&] { animator->update(dt); });
  }
}

std::shared_ptr<const AnimatorController> AnimationSystem::controller(
    const std::string& resourcePath) {
  auto it = controllers_.find(resourcePath);
  if (it != controllers_.end()) return it->second;
  // A parse that throws stores nothing, so the next request tries again.
  auto parsed = AnimatorController::parse(engine().resources().json(resourcePath), resourcePath,
                                          engine().resources());
  controllers_.emplace(resourcePath, parsed);
  return parsed;
}

std::shared_ptr<const AnimatorController> AnimationSystem::load(const std::string& resourcePath) {
  Engine& e = engine();
  if (auto* system = e.system<AnimationSystem>()) return system->controller(resourcePath);
  return AnimatorController::parse(e.resources().json(resourcePath), resourcePath, e.resources());
}

void AnimationSystem::animatorEnabled(const Animator& animator) {
  // The order of running_ is the update order, and a second enable keeps the first place.
  if (std::find(running_.begin(), running_.end(), animator.id()) == running_.end()) {
    running_.push_back(animator.id());
  }
}

void AnimationSystem::animatorDisabled(const Animator& animator) {
  std::erase(running_, animator.id());
}

}  // namespace eng
