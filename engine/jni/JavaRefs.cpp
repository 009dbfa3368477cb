/*
 * Gives each JNI reference one owner that deletes it. A move empties its source, so two owners do
 * not delete the same reference. A LocalRef keeps the env it was made with, while a GlobalRef asks
 * env() for the calling thread's when it is copied or reset.
 */
#include "engine/jni/JavaRefs.h"

#include <utility>

#include "engine/jni/JavaVm.h"

namespace eng::jni {

LocalRef::LocalRef(LocalRef&& other) noexcept
    : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}

LocalRef& LocalRef::operator=(LocalRef&& other) noexcept {
  if (this != &other) {
    reset();
    env_ = other.env_;
    ref_ = std::exchange(other.ref_, nullptr);
  }
  return *this;
}

void LocalRef::reset() {
  if (ref_ != nullptr && env_ != nullptr) env_->DeleteLocalRef(ref_);
  ref_ = nullptr;
}

GlobalRef::GlobalRef(JNIEnv* env, jobject ref)
    : ref_(ref != nullptr && env != nullptr ? env->NewGlobalRef(ref) : nullptr) {}

GlobalRef::GlobalRef(const GlobalRef& other) {
  JNIEnv* current = other.ref_ != nullptr ? env() : nullptr;
  ref_ = current != nullptr ? current->NewGlobalRef(other.ref_) : nullptr;
}

GlobalRef& GlobalRef::operator=(const GlobalRef& other) {
  // The copy is made first and then moved in, so the move assignment releases the old reference.
  if (this != &other) *this = GlobalRef(other);
  return *this;
}

GlobalRef::GlobalRef(GlobalRef&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}

GlobalRef& GlobalRef::operator=(GlobalRef&& other) noexcept {
  if (this != &other) {
    reset();
    ref_ = std::exchange(other.ref_, nullptr);
  }
  return *this;
}

void GlobalRef::reset() {
  // Returning early keeps empty references from calling env(), which may attach the thread.
  if (ref_ == nullptr) return;
  // A reference outliving its VM (a host that tore Java down) can only be dropped.
  if (JNIEnv* current = env()) current->DeleteGlobalRef(ref_);
  ref_ = nullptr;
}

}  // namespace eng::jni
