#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace eng::tween {

// Targets are passed as the widget's own address, the pointer game code holds, so that
// kill/complete by target find them whatever type the caller names the widget by.
TweenRef color(Graphic& g, const Color& to, float duration) {
  return tween::to<Color>(
      g.gameObject(), [&g] { return g.color; }, [&g](const Color& c) { g.color = c; }, to, duration,
      &g, g.id());
}

TweenRef fade(Graphic& g, float toAlpha, float duration) {
  return tween::to<float>(
      g.gameObject(), [&g] { return g.color.a; }, [&g](const float& a) { g.color.a = a; }, toAlpha,
      duration, &g, g.id());
}

TweenRef fade(CanvasGroup& g, float toAlpha, float duration) {
  return tween::to<float>(
      g.gameObject(), [&g] { return g.alpha; }, [&g](const float& a) { g.alpha = a; }, toAlpha,
      duration, &g, g.id());
}

TweenRef fillAmount(Image& image, float to, float duration) {
  return tween::to<float>(
      image.gameObject(), [&image] { return image.fillAmount; },
      [&image](const float& f) { image.fillAmount = f; }, to, duration, &image, image.id());
}

}  // namespace eng::tween
