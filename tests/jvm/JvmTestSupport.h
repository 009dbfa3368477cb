#pragma once

#include <jni.h>

#include <string>

#include "engine/jni/JavaObject.h"

// A process can start one JVM only, so the tests share it: the first call starts it with the
// stand-in classes on its class path and installs it into the bridge. Later calls reuse it.
namespace jvm_test {

JNIEnv* startJvm();

// The stand-in activity, made once; making it publishes it in GameActivity.currentActivity.
eng::jni::JavaObject standInActivity();

// CallJournal.take(): the calls the stand-ins saw since the last take, one per line.
std::string takeJournal();

}  // namespace jvm_test
