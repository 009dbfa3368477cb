#pragma once

#include "engine/core/Color.h"
#include "engine/tween/Tweens.h"

namespace eng {

class Graphic;
class CanvasGroup;
class Image;

// Tweens of widgets, beside those of sprites and transforms. Each is bound to the widget's
// object and ends with the widget; the widget itself is the target for tween::kill and
// tween::complete:
//   eng::tween::fade(*image, 0.0f, 0.5f);
//   eng::tween::complete(image, false);
namespace tween {

TweenRef color(Graphic& g, const Color& to, float duration);
// Alpha only; the red, green and blue stay as they are during the tween.
TweenRef fade(Graphic& g, float toAlpha, float duration);
TweenRef fade(CanvasGroup& g, float toAlpha, float duration);
TweenRef fillAmount(Image& image, float to, float duration);

}  // namespace tween

// The same, under the names the UI code reads best with.
namespace ui {
inline TweenRef colorTo(Graphic& g, const Color& to, float seconds) {
  return tween::color(g, to, seconds);
}
inline TweenRef fadeTo(Graphic& g, float alpha, float seconds) {
  return tween::fade(g, alpha, seconds);
}
inline TweenRef fadeTo(CanvasGroup& g, float alpha, float seconds) {
  return tween::fade(g, alpha, seconds);
}
inline TweenRef fillTo(Image& image, float amount, float seconds) {
  return tween::fillAmount(image, amount, seconds);
}
}  // namespace ui

}  // namespace eng
