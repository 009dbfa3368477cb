#pragma once

#include <jni.h>

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/jni/JavaError.h"
#include "engine/jni/JavaRefs.h"
#include "engine/jni/JavaVm.h"

// Calls into Java by method name. The JNI signature is built from the C++ argument types:
//
//   C++ argument                                    Java parameter
//   jint (int)                                      int
//   jlong (std::int64_t)                            long
//   bool                                            boolean
//   std::vector<jlong>, std::span<const jlong>      long[]
//   std::string, std::string_view, const char*      String (UTF-8 converted to UTF-16)
//   JavaObject                                      Object
//
//   C++ result      Java result
//   void            void
//   bool            boolean
//   jint            int
//   jlong           long
//   JavaObject      Object (callObject() names any other declared class)
//   std::string     String (null reads as "")
//
// Any other argument type does not compile, so an int meant as a Java long has to say so.
// Without Java in the process, or on a null object, every call does nothing and returns false,
// zero, an empty string or a null object. Failures in Java throw JavaError with the Java exception
// already cleared. Method ids are cached per object (shared by its copies); a handle is meant to
// be used by one thread at a time.
namespace eng::jni {

class JavaObject;
class JavaClass;

namespace detail {

struct Handle {
  GlobalRef ref;
  GlobalRef cls;
  std::unordered_map<std::string, jmethodID> methods;
};

enum class CallKind { Instance, Static, Constructor };
enum class ResultKind { Void, Boolean, Int, Long, Object };

// Looks the method up (once per handle) and calls it; an object result is a local reference the
// caller owns.
jvalue invoke(JNIEnv* env, Handle& handle, CallKind kind, std::string_view method,
              const std::string& signature, ResultKind result, const jvalue* args);

// New local references; both throw JavaError when Java cannot make them.
jobject newString(JNIEnv* env, std::string_view utf8);
jobject newLongArray(JNIEnv* env, std::span<const jlong> values);
std::string toUtf8(JNIEnv* env, jstring text);
std::string classSignature(std::string_view className);

template <class T>
struct Arg {
  static_assert(sizeof(T) == 0,
                "no Java type for this C++ argument type: use jint, jlong, bool, "
                "std::vector<jlong>, std::span<const jlong>, a string or a JavaObject");
};
template <>
struct Arg<jint> {
  static constexpr std::string_view sig = "I";
  static jvalue make(JNIEnv*, jint v, LocalRef&) { return jvalue{.i = v}; }
};
template <>
struct Arg<jlong> {
  static constexpr std::string_view sig = "J";
  static jvalue make(JNIEnv*, jlong v, LocalRef&) { return jvalue{.j = v}; }
};
template <>
struct Arg<bool> {
  static constexpr std::string_view sig = "Z";
  static jvalue make(JNIEnv*, bool v, LocalRef&) {
    return jvalue{.z = static_cast<jboolean>(v ? JNI_TRUE : JNI_FALSE)};
  }
};
template <>
struct Arg<std::span<const jlong>> {
  static constexpr std::string_view sig = "[J";
  static jvalue make(JNIEnv* env, std::span<const jlong> v, LocalRef& keep) {
    keep = LocalRef(env, newLongArray(env, v));
    return jvalue{.l = keep.get()};
  }
};
template <>
struct Arg<std::vector<jlong>> : Arg<std::span<const jlong>> {};
template <>
struct Arg<std::string_view> {
  static constexpr std::string_view sig = "Ljava/lang/String;";
  static jvalue make(JNIEnv* env, std::string_view v, LocalRef& keep) {
    keep = LocalRef(env, newString(env, v));
    return jvalue{.l = keep.get()};
  }
};
template <>
struct Arg<std::string> : Arg<std::string_view> {};
template <>
struct Arg<const char*> : Arg<std::string_view> {};
template <>
struct Arg<char*> : Arg<std::string_view> {};
template <>
struct Arg<JavaObject>;

template <class R>
struct Result {
  static_assert(sizeof(R) == 0,
                "no Java type for this result type: use void, bool, jint, jlong, JavaObject or "
                "std::string");
};
template <>
struct Result<void> {
  static constexpr std::string_view sig = "V";
  static constexpr ResultKind kind = ResultKind::Void;
};
template <>
struct Result<bool> {
  static constexpr std::string_view sig = "Z";
  static constexpr ResultKind kind = ResultKind::Boolean;
  static bool take(JNIEnv*, jvalue v) { return v.z != JNI_FALSE; }
};
template <>
struct Result<jint> {
  static constexpr std::string_view sig = "I";
  static constexpr ResultKind kind = ResultKind::Int;
  static jint take(JNIEnv*, jvalue v) { return v.i; }
};
template <>
struct Result<jlong> {
  static constexpr std::string_view sig = "J";
  static constexpr ResultKind kind = ResultKind::Long;
  static jlong take(JNIEnv*, jvalue v) { return v.j; }
};
template <>
struct Result<std::string> {
  static constexpr std::string_view sig = "Ljava/lang/String;";
  static constexpr ResultKind kind = ResultKind::Object;
  static std::string take(JNIEnv* env, jvalue v) {
    LocalRef text(env, v.l);
    return toUtf8(env, static_cast<jstring>(text.get()));
  }
};
template <>
struct Result<JavaObject>;

template <class... A>
std::string signature(std::string_view result) {
  std::string sig = "(";
  (sig.append(Arg<std::decay_t<A>>::sig), ...);
  sig += ')';
  sig.append(result);
  return sig;
}

template <class R, class... A>
R call(Handle* handle, CallKind kind, std::string_view method, std::string_view resultSig,
       const A&... args) {
  JNIEnv* env = handle ? jni::env() : nullptr;
  if (env == nullptr) {
    if constexpr (std::is_void_v<R>) {
      return;
    } else {
      return R{};
    }
  }
  // Declared before the values so the argument references outlive the call.
  [[maybe_unused]] std::array<LocalRef, sizeof...(A)> keep;
  std::array<jvalue, sizeof...(A) == 0 ? 1 : sizeof...(A)> values{};
  [[maybe_unused]] std::size_t i = 0;
  ((values[i] = Arg<std::decay_t<A>>::make(env, args, keep[i]), ++i), ...);
  [[maybe_unused]] jvalue out = invoke(env, *handle, kind, method, signature<A...>(resultSig),
                                       Result<R>::kind, values.data());
  if constexpr (std::is_void_v<R>) {
    return;
  } else {
    return Result<R>::take(env, out);
  }
}

}  // namespace detail

// A Java object held through a global reference; copies share the reference and the method cache.
class JavaObject {
 public:
  JavaObject() = default;
  // Takes a new global reference to `ref`; null stays a null object.
  JavaObject(JNIEnv* env, jobject ref);
  // Takes over a local reference, deleting it once the global one is made.
  static JavaObject adoptLocal(JNIEnv* env, jobject local);

  explicit operator bool() const { return handle_ != nullptr; }
  jobject get() const { return handle_ ? handle_->ref.get() : nullptr; }
  bool sameAs(const JavaObject& other) const;
  // The object's Java toString(), "" for null.
  std::string toString() const;

  template <class R = void, class... A>
  R call(std::string_view method, const A&... args) const {
    return detail::call<R>(handle_.get(), detail::CallKind::Instance, method,
                           detail::Result<R>::sig, args...);
  }

  // For a method declared to return a class other than Object ("android/os/Vibrator").
  template <class... A>
  JavaObject callObject(std::string_view resultClass, std::string_view method,
                        const A&... args) const;

 private:
  friend class JavaClass;
  std::shared_ptr<detail::Handle> handle_;
};

// A Java class: static fields and methods, constructors.
class JavaClass {
 public:
  JavaClass() = default;
  // "com/wheelshot/game/GameActivity" (dots work too). A null class when this process has no
  // Java; JavaError when there is Java but no such class.
  static JavaClass find(std::string_view name);

  explicit operator bool() const { return handle_ != nullptr; }
  jclass get() const { return handle_ ? static_cast<jclass>(handle_->ref.get()) : nullptr; }

  // A static field of a reference type; `fieldClass` is the field's declared class.
  JavaObject staticObjectField(std::string_view name, std::string_view fieldClass) const;

  template <class R = void, class... A>
  R callStatic(std::string_view method, const A&... args) const {
    return detail::call<R>(handle_.get(), detail::CallKind::Static, method, detail::Result<R>::sig,
                           args...);
  }

  template <class... A>
  JavaObject newObject(const A&... args) const {
    return detail::call<JavaObject>(handle_.get(), detail::CallKind::Constructor, "<init>", "V",
                                    args...);
  }

 private:
  std::shared_ptr<detail::Handle> handle_;
};

namespace detail {

template <>
struct Arg<JavaObject> {
  static constexpr std::string_view sig = "Ljava/lang/Object;";
  static jvalue make(JNIEnv*, const JavaObject& v, LocalRef&) { return jvalue{.l = v.get()}; }
};
template <>
struct Result<JavaObject> {
  static constexpr std::string_view sig = "Ljava/lang/Object;";
  static constexpr ResultKind kind = ResultKind::Object;
  static JavaObject take(JNIEnv* env, jvalue v) { return JavaObject::adoptLocal(env, v.l); }
};

}  // namespace detail

template <class... A>
JavaObject JavaObject::callObject(std::string_view resultClass, std::string_view method,
                                  const A&... args) const {
  return detail::call<JavaObject>(handle_.get(), detail::CallKind::Instance, method,
                                  detail::classSignature(resultClass), args...);
}

}  // namespace eng::jni
