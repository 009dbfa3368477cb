#include "game/wheel/WheelSound.h"

#include <utility>

#include "game/services/GameSound.h"

namespace WheelSound {

namespace {
Observer& observer() {
  static Observer o;
  return o;
}
}  // namespace

void PlayOneShot(const std::string& name) {
  if (observer()) observer()(name);
  // A scene without a sound player is silent.
  if (GameSound* sound = GameSound::Instance.get()) sound->PlayOneShot(name);
}

Observer SetObserver(Observer o) {
  return std::exchange(observer(), std::move(o));
}

}  // namespace WheelSound
