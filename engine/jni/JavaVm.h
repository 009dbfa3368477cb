#pragma once

#include <jni.h>

namespace eng::jni {

// The process's Java VM. On Android the engine reaches it through SDL without anyone installing
// it; on the desktop there is none unless a host installs one (the JVM tests do), and then every
// bridge call quietly does nothing.
void setJavaVm(JavaVM* vm);
JavaVM* javaVm();

// The calling thread's environment, attaching the thread on first use; null when this process
// has no Java.
JNIEnv* env();

}  // namespace eng::jni
