#include "engine/tween/Tweens.h"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <stdexcept>
#include <vector>

#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

// ---------------------------------------------------------------- handles

bool TweenRef::isActive() const {
  auto t = tween_.lock();
  return t && t->isActive() && t->alive();
}

bool TweenRef::isComplete() const {
  auto t = tween_.lock();
  return t && t->isComplete();
}

float TweenRef::duration() const {
  auto t = tween_.lock();
  return t ? t->duration : 0.0f;
}

TweenRef& TweenRef::setEase(Ease ease, float overshoot) {
  if (auto t = tween_.lock()) {
    t->ease = ease;
    t->overshoot = overshoot;
  }
  return *this;
}

TweenRef& TweenRef::setLoops(int loops, LoopType type) {
  if (auto t = tween_.lock()) {
    t->loops = loops == 0 ? 1 : loops;
    t->loopType = type;
  }
  return *this;
}

TweenRef& TweenRef::setDelay(float seconds) {
  if (auto t = tween_.lock()) t->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

TweenRef& TweenRef::setRelative(bool relative) {
  if (auto t = tween_.lock()) t->relative = relative;
  return *this;
}

TweenRef& TweenRef::onStart(std::function<void()> fn) {
  if (auto t = tween_.lock()) t->onStart = std::move(fn);
  return *this;
}

TweenRef& TweenRef::onUpdate(std::function<void()> fn) {
  if (auto t = tween_.lock()) t->onUpdate = std::move(fn);
  return *this;
}

TweenRef& TweenRef::onStepComplete(std::function<void()> fn) {
  if (auto t = tween_.lock()) t->onStepComplete = std::move(fn);
  return *this;
}

TweenRef& TweenRef::onComplete(std::function<void()> fn) {
  if (auto t = tween_.lock()) t->onComplete = std::move(fn);
  return *this;
}

TweenRef& TweenRef::pause() {
  if (auto t = tween_.lock()) t->pause();
  return *this;
}

TweenRef& TweenRef::play() {
  if (auto t = tween_.lock()) t->play();
  return *this;
}

void TweenRef::kill(bool complete) {
  if (auto t = tween_.lock()) t->kill(complete);
}

void TweenRef::complete(bool withCallbacks) {
  if (auto t = tween_.lock()) t->complete(withCallbacks);
}

SequenceRef& SequenceRef::append(const TweenRef& tween) {
  if (auto s = seq_.lock()) s->append(tween.shared());
  return *this;
}

SequenceRef& SequenceRef::join(const TweenRef& tween) {
  if (auto s = seq_.lock()) s->join(tween.shared());
  return *this;
}

SequenceRef& SequenceRef::insert(float at, const TweenRef& tween) {
  if (auto s = seq_.lock()) s->insert(at, tween.shared());
  return *this;
}

SequenceRef& SequenceRef::appendInterval(float seconds) {
  if (auto s = seq_.lock()) s->appendInterval(seconds);
  return *this;
}

SequenceRef& SequenceRef::prependInterval(float seconds) {
  if (auto s = seq_.lock()) s->prependInterval(seconds);
  return *this;
}

SequenceRef& SequenceRef::appendCallback(std::function<void()> fn) {
  if (auto s = seq_.lock()) s->appendCallback(std::move(fn));
  return *this;
}

SequenceRef& SequenceRef::insertCallback(float at, std::function<void()> fn) {
  if (auto s = seq_.lock()) s->insertCallback(at, std::move(fn));
  return *this;
}

// ---------------------------------------------------------------- shake

namespace {

class ShakeTween : public Tween {
 public:
  ShakeTween(Transform& t, glm::vec3 strength, int vibrato, float randomness, bool snapping,
             bool fadeOut)
      : t_(t),
        strength_(strength),
        vibrato_(vibrato),
        randomness_(randomness),
        snapping_(snapping),
        fadeOut_(fadeOut) {}

 protected:
  void begin() override {
    origin_ = t_.localPosition();
    Random& rnd = engine().random();
    const int shakes = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * duration));
    points_.assign(1, glm::vec3(0.0f));
    float angle = rnd.range(0.0f, 360.0f);
    for (int i = 0; i < shakes - 1; ++i) {
      const float fall =
          fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(shakes) : 1.0f;
      if (i > 0) angle = angle - 180.0f + rnd.range(-randomness_, randomness_);
      const float a = glm::radians(angle);
      points_.push_back({std::cos(a) * strength_.x * fall, std::sin(a) * strength_.y * fall, 0.0f});
    }
    points_.push_back(glm::vec3(0.0f));
  }

  void applyAt(double position, int, bool) override {
    if (points_.size() < 2) return;
    const double f = duration > 0.0f ? std::clamp(position / duration, 0.0, 1.0) : 1.0;
    const double segments = static_cast<double>(points_.size() - 1);
    const double x = f * segments;
    const std::size_t i = std::min(static_cast<std::size_t>(x), points_.size() - 2);
    const float k = static_cast<float>(x - static_cast<double>(i));
    glm::vec3 offset = points_[i] + (points_[i + 1] - points_[i]) * k;
    if (snapping_) offset = glm::vec3(std::round(offset.x), std::round(offset.y), offset.z);
    t_.setLocalPosition(origin_ + offset);
  }

 private:
  Transform& t_;
  glm::vec3 strength_;
  int vibrato_;
  float randomness_;
  bool snapping_;
  bool fadeOut_;
  glm::vec3 origin_{0.0f};
  std::vector<glm::vec3> points_;
};

}  // namespace

// ---------------------------------------------------------------- factories

namespace tween {

TweenSystem& system() {
  TweenSystem* s = engine().system<TweenSystem>();
  if (!s) throw std::logic_error("the tween module is not installed");
  return *s;
}

namespace {

template <int Axis>
TweenRef moveAxis(Transform& t, float to, float duration) {
  return tween::to<float>(
      t.gameObject(), [&t] { return t.position()[Axis]; },
      [&t](const float& v) {
        glm::vec3 p = t.position();
        p[Axis] = v;
        t.setPosition(p);
      },
      to, duration, &t);
}

template <int Axis>
TweenRef localMoveAxis(Transform& t, float to, float duration) {
  return tween::to<float>(
      t.gameObject(), [&t] { return t.localPosition()[Axis]; },
      [&t](const float& v) {
        glm::vec3 p = t.localPosition();
        p[Axis] = v;
        t.setLocalPosition(p);
      },
      to, duration, &t);
}

template <int Axis>
TweenRef scaleAxis(Transform& t, float to, float duration) {
  return tween::to<float>(
      t.gameObject(), [&t] { return t.localScale()[Axis]; },
      [&t](const float& v) {
        glm::vec3 s = t.localScale();
        s[Axis] = v;
        t.setLocalScale(s);
      },
      to, duration, &t);
}

}  // namespace

TweenRef move(Transform& t, const glm::vec3& to, float duration) {
  return tween::to<glm::vec3>(
      t.gameObject(), [&t] { return t.position(); }, [&t](const glm::vec3& v) { t.setPosition(v); },
      to, duration, &t);
}
TweenRef moveX(Transform& t, float to, float duration) {
  return moveAxis<0>(t, to, duration);
}
TweenRef moveY(Transform& t, float to, float duration) {
  return moveAxis<1>(t, to, duration);
}
TweenRef moveZ(Transform& t, float to, float duration) {
  return moveAxis<2>(t, to, duration);
}

TweenRef localMove(Transform& t, const glm::vec3& to, float duration) {
  return tween::to<glm::vec3>(
      t.gameObject(), [&t] { return t.localPosition(); },
      [&t](const glm::vec3& v) { t.setLocalPosition(v); }, to, duration, &t);
}
TweenRef localMoveX(Transform& t, float to, float duration) {
  return localMoveAxis<0>(t, to, duration);
}
TweenRef localMoveY(Transform& t, float to, float duration) {
  return localMoveAxis<1>(t, to, duration);
}
TweenRef localMoveZ(Transform& t, float to, float duration) {
  return localMoveAxis<2>(t, to, duration);
}

TweenRef scale(Transform& t, const glm::vec3& to, float duration) {
  return tween::to<glm::vec3>(
      t.gameObject(), [&t] { return t.localScale(); },
      [&t](const glm::vec3& v) { t.setLocalScale(v); }, to, duration, &t);
}
TweenRef scale(Transform& t, float to, float duration) {
  return scale(t, glm::vec3(to), duration);
}
TweenRef scaleX(Transform& t, float to, float duration) {
  return scaleAxis<0>(t, to, duration);
}
TweenRef scaleY(Transform& t, float to, float duration) {
  return scaleAxis<1>(t, to, duration);
}

TweenRef rotate(Transform& t, float toDegrees, float duration) {
  return tween::to<float>(
      t.gameObject(), [&t] { return t.rotation(); }, [&t](const float& v) { t.setRotation(v); },
      toDegrees, duration, &t);
}

TweenRef localRotate(Transform& t, float toDegrees, float duration) {
  return tween::to<float>(
      t.gameObject(), [&t] { return t.localRotation(); },
      [&t](const float& v) { t.setLocalRotation(v); }, toDegrees, duration, &t);
}

TweenRef color(SpriteRenderer& s, const Color& to, float duration) {
  return tween::to<Color>(
      s.gameObject(), [&s] { return s.color; }, [&s](const Color& c) { s.color = c; }, to, duration,
      &s, s.id());
}

TweenRef fade(SpriteRenderer& s, float toAlpha, float duration) {
  return tween::to<float>(
      s.gameObject(), [&s] { return s.color.a; }, [&s](const float& a) { s.color.a = a; }, toAlpha,
      duration, &s, s.id());
}

TweenRef color(Light2D& l, const Color& to, float duration) {
  return tween::to<Color>(
      l.gameObject(), [&l] { return l.color; }, [&l](const Color& c) { l.color = c; }, to, duration,
      &l, l.id());
}

TweenRef shakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                       float randomness, bool snapping, bool fadeOut) {
  auto s = std::allocate_shared<ShakeTween>(BlockAllocator<ShakeTween>(), t, strength, vibrato,
                                            randomness, snapping, fadeOut);
  s->duration = duration;
  s->ease = Ease::Linear;
  s->bind(t.gameObject(), &t);
  system().add(s);
  return TweenRef(s);
}

SequenceRef sequence(GameObject& owner) {
  auto s = std::allocate_shared<Sequence>(BlockAllocator<Sequence>());
  s->bind(owner, &owner);
  system().add(s);
  return SequenceRef(s);
}

int kill(const void* target, bool complete) {
  return system().kill(target, complete);
}

int complete(const void* target, bool withCallbacks) {
  return system().complete(target, withCallbacks);
}

bool isTweening(const void* target) {
  return system().isTweening(target);
}

}  // namespace tween
}  // namespace eng
