#include "game/services/AndroidVibration.h"

#include "engine/jni/Activity.h"

const eng::jni::JavaObject& AndroidVibration::Vibrator() {
  if (!setUp) {
    // Marked first: a set-up that fails in Java reports once and leaves the class without a
    // vibrator instead of retrying on every vibration.
    setUp = true;
    playerClass = eng::jni::playerClass();
    currentActivity = eng::jni::currentActivity();
    vibrator = currentActivity.call<eng::jni::JavaObject>("getSystemService", "vibrator");
  }
  return vibrator;
}

void AndroidVibration::Vibrate() {
  Vibrator().call("vibrate");
}

void AndroidVibration::Vibrate(std::int64_t milliseconds) {
  Vibrator().call("vibrate", jlong{milliseconds});
}

void AndroidVibration::Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
  Vibrator().call("vibrate", pattern, jint{repeat});
}

void AndroidVibration::Cancel() {
  Vibrator().call("cancel");
}
