#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

void TweenSystem::add(std::shared_ptr<Tween> tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenSystem::prune() {
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) {
    return !t->isActive() || t->inSequence() || !t->alive();
  });
}

void TweenSystem::step(Phase phase) {
  if (phase != Phase::Tweens) return;
  const double dt = engine_.time().deltaTime;
  pass_ = tweens_;
  for (const auto& t : pass_) {
    if (!t->isActive() || t->inSequence() || t->isPaused()) continue;
    if (!t->alive()) {
      t->kill();
      continue;
    }
    t->advance(dt);
  }
  pass_.clear();
  prune();
}

int TweenSystem::kill(const void* target, bool complete) {
  int n = 0;
  const auto snapshot = tweens_;
  for (const auto& t : snapshot) {
    if (t->target() != target || !t->isActive() || t->inSequence()) continue;
    t->kill(complete);
    ++n;
  }
  return n;
}

int TweenSystem::complete(const void* target, bool withCallbacks) {
  int n = 0;
  const auto snapshot = tweens_;
  for (const auto& t : snapshot) {
    if (t->target() != target || !t->isActive() || t->inSequence()) continue;
    t->complete(withCallbacks);
    ++n;
  }
  return n;
}

int TweenSystem::killOwner(const GameObject& owner) {
  int n = 0;
  for (const auto& t : tweens_) {
    if (t->owner() != &owner || !t->isActive()) continue;
    t->kill();
    ++n;
  }
  return n;
}

int TweenSystem::killAll() {
  int n = 0;
  for (const auto& t : tweens_) {
    if (!t->isActive()) continue;
    t->kill();
    ++n;
  }
  return n;
}

int TweenSystem::activeCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
    return t->isActive() && !t->inSequence() && t->alive();
  }));
}

bool TweenSystem::isTweening(const void* target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [target](const auto& t) {
    return t->target() == target && t->isActive() && !t->inSequence() && t->alive();
  });
}

}  // namespace eng
