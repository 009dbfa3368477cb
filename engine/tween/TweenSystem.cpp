#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <iterator>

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

template <class F>
int TweenSystem::eachOfTarget(const void* target, F&& fn) {
  const auto matches = [target](const std::shared_ptr<Tween>& t) {
    return t->target() == target && t->isActive() && !t->inSequence();
  };
  // Most calls find nothing to stop (a fresh pop-up completes the tweens of its widgets first).
  if (std::none_of(tweens_.begin(), tweens_.end(), matches)) return 0;
  // The callbacks may add or stop tweens: the matches are taken first, into a list that keeps
  // its storage from call to call (taken, so that a nested call makes its own).
  std::vector<std::shared_ptr<Tween>> found = std::move(byTarget_);
  found.clear();
  std::copy_if(tweens_.begin(), tweens_.end(), std::back_inserter(found), matches);
  int n = 0;
  for (const auto& t : found) {
    if (!matches(t)) continue;
    fn(*t);
    ++n;
  }
  found.clear();
  byTarget_ = std::move(found);
  return n;
}

int TweenSystem::kill(const void* target, bool complete) {
  return eachOfTarget(target, [&](Tween& t) { t.kill(complete); });
}

int TweenSystem::complete(const void* target, bool withCallbacks) {
  return eachOfTarget(target, [&](Tween& t) { t.complete(withCallbacks); });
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
