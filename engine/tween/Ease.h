#pragma once

namespace eng {

// Easing curves: f(0) = 0 and f(1) = 1 for every one of them. The back curves overshoot by
// `overshoot` (1.70158 gives the classic 10 % overshoot).
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
};

inline constexpr float kDefaultOvershoot = 1.70158f;
// What a tween eases with unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float evaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace eng
