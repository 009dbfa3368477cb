#pragma once

#include <jni.h>

namespace eng::jni {

// Owns one local reference of the current thread. Local references only go away when native code
// returns to Java, which the game's main loop never does, so every one must be deleted by hand.
class LocalRef {
 public:
  LocalRef() = default;
  LocalRef(JNIEnv* env, jobject ref) noexcept : env_(env), ref_(ref) {}
  ~LocalRef() { reset(); }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  LocalRef(LocalRef&& other) noexcept;
  LocalRef& operator=(LocalRef&& other) noexcept;

  jobject get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }
  void reset();

 private:
  JNIEnv* env_ = nullptr;
  jobject ref_ = nullptr;
};

// Owns one global reference; usable from any attached thread and for as long as it lives.
// Copying makes a second global reference to the same object.
class GlobalRef {
 public:
  GlobalRef() = default;
  // Takes a new global reference to `ref` (local or global); the caller keeps its own.
  GlobalRef(JNIEnv* env, jobject ref);
  ~GlobalRef() { reset(); }
  GlobalRef(const GlobalRef& other);
  GlobalRef& operator=(const GlobalRef& other);
  GlobalRef(GlobalRef&& other) noexcept;
  GlobalRef& operator=(GlobalRef&& other) noexcept;

  jobject get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }
  void reset();

 private:
  jobject ref_ = nullptr;
};

}  // namespace eng::jni
