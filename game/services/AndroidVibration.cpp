#include "game/services/AndroidVibration.h"

#include <string>

#include "engine/core/Log.h"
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
  const eng::jni::JavaObject& device = Vibrator();
  // Off a phone there is no vibrator: the line shows a developer what a phone would feel.
  eng::Log::debug("vibrate " + std::to_string(milliseconds) + " ms" +
                  (device ? "" : " (no vibrator here)"));
  device.call("vibrate", jlong{milliseconds});
}

void AndroidVibration::Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
  Vibrator().call("vibrate", pattern, jint{repeat});
}

void AndroidVibration::Cancel() {
  Vibrator().call("cancel");
}
