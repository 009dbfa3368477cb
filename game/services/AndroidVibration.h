#pragma once

#include <cstdint>
#include <vector>

#include "engine/jni/JavaObject.h"

// The phone's vibrator service, reached through the Java bridge. The Java objects are looked up
// once, on first use, and kept for the whole run; without a vibrator (the desktop, or an activity
// that offers none) every call does nothing. Failures on the Java side reach the caller as
// eng::jni::JavaError.
class AndroidVibration {
 public:
  AndroidVibration() = delete;

  static void Vibrate();
  static void Vibrate(std::int64_t milliseconds);
  // `repeat` is the index in `pattern` to repeat from, or -1 for no repeat (Android's meaning).
  static void Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat);
  static void Cancel();

  static inline eng::jni::JavaClass playerClass;
  static inline eng::jni::JavaObject currentActivity;
  static inline eng::jni::JavaObject vibrator;

 private:
  // Returns the vibrator, setting the three objects up on the first call.
  static const eng::jni::JavaObject& Vibrator();
  static inline bool setUp = false;
};
