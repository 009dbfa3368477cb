#include "engine/jni/JavaVm.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

namespace eng::jni {

namespace {
// One VM per process is all Java allows, so this is process state by nature.
JavaVM* installedVm = nullptr;

// A thread the bridge attached is detached again when it ends: a thread that dies attached
// leaves the VM with a dead thread (Android aborts the app over it).
struct Attachment {
  JavaVM* vm = nullptr;
  ~Attachment() {
    if (vm != nullptr) vm->DetachCurrentThread();
  }
};
thread_local Attachment attachment;
}  // namespace

void setJavaVm(JavaVM* vm) {
  installedVm = vm;
}

JavaVM* javaVm() {
  if (installedVm != nullptr) return installedVm;
#ifdef __ANDROID__
  if (auto* sdlEnv = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv())) {
    JavaVM* vm = nullptr;
    if (sdlEnv->GetJavaVM(&vm) == JNI_OK) return vm;
  }
#endif
  return nullptr;
}

JNIEnv* env() {
  if (installedVm == nullptr) {
#ifdef __ANDROID__
    // SDL attaches the calling thread itself and detaches it when the thread ends.
    return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
#else
    return nullptr;
#endif
  }
  void* current = nullptr;
  jint status = installedVm->GetEnv(&current, JNI_VERSION_1_6);
  if (status == JNI_OK) return static_cast<JNIEnv*>(current);
  if (status != JNI_EDETACHED) return nullptr;
  JNIEnv* attached = nullptr;
#ifdef __ANDROID__
  status = installedVm->AttachCurrentThread(&attached, nullptr);
#else
  status = installedVm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
#endif
  if (status != JNI_OK) return nullptr;
  attachment.vm = installedVm;
  return attached;
}

}  // namespace eng::jni
