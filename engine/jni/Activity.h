#pragma once

#include <string_view>

#include "engine/jni/JavaObject.h"

namespace eng::jni {

// The engine's Android player class. The activity publishes itself in its static field
// "currentActivity" when it is created (android/app/src/main/java/com/wheelshot/game/).
inline constexpr std::string_view kPlayerClassName = "com/wheelshot/game/GameActivity";
inline constexpr std::string_view kCurrentActivityField = "currentActivity";

// The player class, looked up once; a null class when this process has no Java. Throws JavaError
// when there is Java but the class is missing.
JavaClass playerClass();

// The activity the game's Java calls go to, looked up on every call (callers cache it):
//  1. the one installed with setCurrentActivity(), if any;
//  2. the player class's static field "currentActivity";
//  3. on Android, SDL's activity when that field is not set (yet).
// Null on the desktop without Java, so every call on it does nothing. Never throws: a lookup that
// fails logs one warning per process and answers null.
JavaObject currentActivity();

// Makes `activity` the current one whatever the player class says; a null object undoes that.
void setCurrentActivity(JavaObject activity);

}  // namespace eng::jni
