/*
 * Finds the activity that the game's Java calls go to. An object given to setCurrentActivity wins;
 * otherwise the player class's static field is read afresh on each call. The installed object and
 * the class live in function-local statics, built on first use.
 */
#include "engine/jni/Activity.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace eng::jni {

namespace {

JavaObject& installedActivity() {
  static JavaObject activity;
  return activity;
}

JavaClass& cachedPlayerClass() {
  static JavaClass cls;
  return cls;
}

}  // namespace

JavaClass playerClass() {
  JavaClass& cls = cachedPlayerClass();
  // A null class is not kept as an answer, so the lookup runs again on the next call.
  if (!cls) cls = JavaClass::find(kPlayerClassName);
  return cls;
}

JavaObject currentActivity() {
  if (installedActivity()) return installedActivity();
  if (env() == nullptr) return {};
  JavaObject activity;
  try {
    JavaClass player = playerClass();
    activity = player.staticObjectField(kCurrentActivityField, kPlayerClassName);
  } catch (const JavaError& error) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      Log::warning(std::string("no current activity: ") + error.what());
    }
  }
#ifdef __ANDROID__
  if (!activity)
    activity = JavaObject::adoptLocal(env(), static_cast<jobject>(SDL_AndroidGetActivity()));
#endif
  return activity;
}

void setCurrentActivity(JavaObject activity) {
  installedActivity() = std::move(activity);
}

}  // namespace eng::jni
