#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/BlockPool.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

class SpriteRenderer;
class Light2D;

// A handle to a running tween, safe to keep: once the tween has finished or been dropped, every
// call on it does nothing. The setters chain:
//   eng::tween::moveY(t, 4.2f, 1.0f).setEase(Ease::InCubic).setLoops(2, LoopType::Yoyo)
//       .onComplete([this] { isDoAnim = false; });
class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(const std::shared_ptr<Tween>& tween) : tween_(tween) {}

  std::shared_ptr<Tween> shared() const { return tween_.lock(); }
  bool isActive() const;
  bool isComplete() const;
  // The tween's duration, 0 when it is gone.
  float duration() const;

  TweenRef& setEase(Ease ease, float overshoot = kDefaultOvershoot);
  TweenRef& setLoops(int loops, LoopType type = LoopType::Restart);
  TweenRef& setDelay(float seconds);
  TweenRef& setRelative(bool relative = true);
  TweenRef& onStart(std::function<void()> fn);
  TweenRef& onUpdate(std::function<void()> fn);
  TweenRef& onStepComplete(std::function<void()> fn);
  TweenRef& onComplete(std::function<void()> fn);
  TweenRef& pause();
  TweenRef& play();
  void kill(bool complete = false);
  void complete(bool withCallbacks = true);

 private:
  std::weak_ptr<Tween> tween_;
};

class SequenceRef : public TweenRef {
 public:
  SequenceRef() = default;
  explicit SequenceRef(const std::shared_ptr<Sequence>& s) : TweenRef(s), seq_(s) {}

  SequenceRef& append(const TweenRef& tween);
  SequenceRef& join(const TweenRef& tween);
  SequenceRef& insert(float at, const TweenRef& tween);
  SequenceRef& appendInterval(float seconds);
  SequenceRef& prependInterval(float seconds);
  SequenceRef& appendCallback(std::function<void()> fn);
  SequenceRef& insertCallback(float at, std::function<void()> fn);

 private:
  std::weak_ptr<Sequence> seq_;
};

// Making tweens. Every tween is bound to the object it animates and ends with it.
namespace tween {

TweenSystem& system();

// A tween of any value through a getter and a setter: how a new kind of target gets its
// tweens. `target` keys kill/complete by target (the owner when null); `guard`, when set, is a
// component whose destruction also ends the tween.
template <class T>
TweenRef to(GameObject& owner, std::function<T()> getter, std::function<void(const T&)> setter,
            const T& end, float duration, const void* target = nullptr, ObjectId guard = {}) {
  auto t = std::allocate_shared<Tweener<T>>(BlockAllocator<Tweener<T>>(), std::move(getter),
                                            std::move(setter), end);
  t->duration = duration;
  t->bind(owner, target, guard);
  system().add(t);
  return TweenRef(t);
}

// Positions: world, or local to the parent.
TweenRef move(Transform& t, const glm::vec3& to, float duration);
TweenRef moveX(Transform& t, float to, float duration);
TweenRef moveY(Transform& t, float to, float duration);
TweenRef moveZ(Transform& t, float to, float duration);
TweenRef localMove(Transform& t, const glm::vec3& to, float duration);
TweenRef localMoveX(Transform& t, float to, float duration);
TweenRef localMoveY(Transform& t, float to, float duration);
TweenRef localMoveZ(Transform& t, float to, float duration);
// Local scale.
TweenRef scale(Transform& t, const glm::vec3& to, float duration);
TweenRef scale(Transform& t, float to, float duration);
TweenRef scaleX(Transform& t, float to, float duration);
TweenRef scaleY(Transform& t, float to, float duration);
// Z rotation in degrees, tweened as a number (so 0 to 370 turns more than once).
TweenRef rotate(Transform& t, float toDegrees, float duration);
TweenRef localRotate(Transform& t, float toDegrees, float duration);
// Sprites.
TweenRef color(SpriteRenderer& s, const Color& to, float duration);
TweenRef fade(SpriteRenderer& s, float toAlpha, float duration);
// Scene lights.
TweenRef color(Light2D& l, const Color& to, float duration);
// Shakes the local position around where it is and comes back there: `vibrato` shakes per
// second, each direction turned from the last by 180 degrees give or take `randomness`,
// shrinking to nothing over the duration when `fadeOut`. Seeded from the engine's generator.
TweenRef shakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                       float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

SequenceRef sequence(GameObject& owner);

// By target: the Transform, SpriteRenderer, Light2D (or anything passed as `target`).
int kill(const void* target, bool complete = false);
int complete(const void* target, bool withCallbacks = true);
bool isTweening(const void* target);

}  // namespace tween
}  // namespace eng
