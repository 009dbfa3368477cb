/*
 * Carries out the JNI side of the templated calls in the header. invoke() gets the method id
 * through the handle's cache, picks the JNI function for the call and result kind, and turns a
 * Java exception into a JavaError that carries the exception's own text. Strings cross in both
 * directions through the UTF-8 and UTF-16 converters here. A pending exception is taken and
 * cleared before an error message is built, because building it calls into Java.
 */
#include "engine/jni/JavaObject.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace eng::jni {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Java strings are UTF-16. JNI's own "UTF" functions use a modified UTF-8 that differs for
// characters outside the BMP (and Android's checked JNI aborts on real 4-byte sequences), so the
// bridge converts itself; malformed input becomes U+FFFD instead of failing the call.
std::u16string utf8ToUtf16(std::string_view in) {
  std::u16string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    auto byte = static_cast<unsigned char>(in[i]);
    // The top bits of the lead byte give the length of the sequence; 0 marks a byte that cannot
    // start one, such as a continuation byte.
    int length = byte < 0x80           ? 1
                 : (byte >> 5) == 0x6  ? 2
                 : (byte >> 4) == 0xE  ? 3
                 : (byte >> 3) == 0x1E ? 4
                                       : 0;
    char32_t code = length == 1   ? byte
                    : length == 2 ? byte & 0x1Fu
                    : length == 3 ? byte & 0x0Fu
                                  : byte & 0x07u;
    // Tested before the loop, so a sequence cut off by the end of the input is not read past it.
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= in.size();
    for (int k = 1; valid && k < length; ++k) {
      auto next = static_cast<unsigned char>(in[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
        code = (code << 6) | (next & 0x3Fu);
      }
    }
    // Overlong forms and surrogate code points are malformed too.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach, so it is refused.
    if (valid &&
        (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
      valid = false;
    if (!valid) {
      out.push_back(static_cast<char16_t>(kReplacement));
      // Skips one byte only, so a good character right after a broken sequence is kept: E2 82 41
      // gives U+FFFD twice and then "A".
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600 here; its upper bits 0x3D and lower ten bits 0x200 make the pair
      // D83D DE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// Encodes one code point in one to four bytes without checking it. Surrogates must be paired or
// replaced beforehand, as utf16ToUtf8 does, or the three-byte branch would encode them as they
// are.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string utf16ToUtf8(std::u16string_view in) {
  std::string out;
  // Only a starting size: one unit can need three bytes, and the string then grows.
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char32_t unit = in[i];
    bool high = unit >= 0xD800 && unit <= 0xDBFF;
    bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600 again.
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (in[i + 1] - 0xDC00));
      // The low half is used up too, or the next round would count it as a lone surrogate.
      ++i;
    } else if (high || low) {
      appendUtf8(out, kReplacement);  // a lone surrogate
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

// Text of a pending exception, which is cleared. Never throws and never leaves another pending.
std::string takePendingException(JNIEnv* env) {
  // The exception has to be fetched before the clear, which drops it, and the clear has to come
  // before the calls below, which JNI forbids while an exception is pending.
  LocalRef thrown(env, env->ExceptionOccurred());
  env->ExceptionClear();
  if (!thrown) return "unknown Java failure";
  LocalRef type(env, env->GetObjectClass(thrown.get()));
  jmethodID toString =
      env->GetMethodID(static_cast<jclass>(type.get()), "toString", "()Ljava/lang/String;");
  if (toString == nullptr) {
    env->ExceptionClear();
    return "Java exception";
  }
  LocalRef text(env, env->CallObjectMethod(thrown.get(), toString));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return "Java exception (its toString() failed too)";
  }
  // A toString() that returned null ends up as an empty text.
  return detail::toUtf8(env, static_cast<jstring>(text.get()));
}

[[noreturn]] void throwPending(JNIEnv* env, const std::string& context) {
  throw JavaError(context + ": " + takePendingException(env));
}

void checkPending(JNIEnv* env, const std::string& context) {
  if (env->ExceptionCheck()) throwPending(env, context);
}

std::string describeMethod(JNIEnv* env, const detail::Handle& handle, std::string_view method,
                           const std::string& signature) {
  std::string where;
  // The class object gets a JavaObject of its own, so getName() is looked up on java.lang.Class
  // and its id is cached in that temporary handle, not in this one.
  if (handle.cls) {
    try {
      where = JavaObject(env, handle.cls.get()).call<std::string>("getName") + ".";
    } catch (const JavaError&) {
      // Only a detail of the message; the failure being described matters more.
    }
  }
  return "Java method " + where + std::string(method) + signature;
}

// Finds a method id in the handle's cache or asks Java for it. The signature is part of the key,
// so overloads of one name keep separate ids.
jmethodID methodId(JNIEnv* env, detail::Handle& handle, detail::CallKind kind,
                   std::string_view method, const std::string& signature) {
  std::string key;
  key.reserve(method.size() + signature.size());
  key.append(method).append(signature);  // a method name never holds '(' so this is unique
  if (auto it = handle.methods.find(key); it != handle.methods.end()) return it->second;
  // An object's class is fetched at its first lookup. A handle from JavaClass::find has cls set
  // already, since GetObjectClass on a class object would answer java.lang.Class.
  if (!handle.cls) {
    LocalRef type(env, env->GetObjectClass(handle.ref.get()));
    handle.cls = GlobalRef(env, type.get());
  }
  auto cls = static_cast<jclass>(handle.cls.get());
  std::string name(method);
  jmethodID id = kind == detail::CallKind::Static
                     ? env->GetStaticMethodID(cls, name.c_str(), signature.c_str())
                     : env->GetMethodID(cls, name.c_str(), signature.c_str());
  if (id == nullptr) {
    // Take the NoSuchMethodError first: describing the class calls into Java.
    std::string failure = takePendingException(env);
    throw JavaError(describeMethod(env, handle, method, signature) + ": " + failure);
  }
  // Reached only on success, so a missing method is looked up again on each call. The id stays
  // valid because the global reference in cls keeps the class loaded.
  handle.methods.emplace(std::move(key), id);
  return id;
}

}  // namespace

namespace detail {

jobject newString(JNIEnv* env, std::string_view utf8) {
  std::u16string units = utf8ToUtf16(utf8);
  static_assert(sizeof(jchar) == sizeof(char16_t));
  // NewString takes a length, so a zero character inside the text does not end it.
  jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                static_cast<jsize>(units.size()));
  if (text == nullptr) throwPending(env, "Java string");
  return text;
}

jobject newLongArray(JNIEnv* env, std::span<const jlong> values) {
  jlongArray array = env->NewLongArray(static_cast<jsize>(values.size()));
  if (array == nullptr) throwPending(env, "Java long[]");
  env->SetLongArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
  if (env->ExceptionCheck()) {
    // throwPending does not return, so the array is released first; JNI allows this call with an
    // exception pending.
    env->DeleteLocalRef(array);
    throwPending(env, "Java long[]");
  }
  return array;
}

std::string toUtf8(JNIEnv* env, jstring text) {
  if (text == nullptr) return {};
  jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  return utf16ToUtf8(units);
}

// Makes a JNI type from a class name: "android.os.Vibrator" becomes "Landroid/os/Vibrator;", while
// an array name such as "[J" is a signature already and gets no wrapping.
std::string classSignature(std::string_view className) {
  std::string name(className);
  std::replace(name.begin(), name.end(), '.', '/');
  if (!name.empty() && name.front() == '[') return name;
  return "L" + name + ";";
}

jvalue invoke(JNIEnv* env, Handle& handle, CallKind kind, std::string_view method,
              const std::string& signature, ResultKind result, const jvalue* args) {
  // Has to run before cls is read below, because the first lookup on an object fills handle.cls.
  jmethodID id = methodId(env, handle, kind, method, signature);
  jobject self = handle.ref.get();
  auto cls = static_cast<jclass>(handle.cls.get());
  jvalue out{};
  if (kind == CallKind::Constructor) {
    out.l = env->NewObjectA(cls, id, args);
  } else if (kind == CallKind::Static) {
    switch (result) {
      case ResultKind::Void:
        env->CallStaticVoidMethodA(cls, id, args);
        break;
      case ResultKind::Boolean:
        out.z = env->CallStaticBooleanMethodA(cls, id, args);
        break;
      case ResultKind::Int:
        out.i = env->CallStaticIntMethodA(cls, id, args);
        break;
      case ResultKind::Long:
        out.j = env->CallStaticLongMethodA(cls, id, args);
        break;
      case ResultKind::Object:
        out.l = env->CallStaticObjectMethodA(cls, id, args);
        break;
    }
  } else {
    switch (result) {
      case ResultKind::Void:
        env->CallVoidMethodA(self, id, args);
        break;
      case ResultKind::Boolean:
        out.z = env->CallBooleanMethodA(self, id, args);
        break;
      case ResultKind::Int:
        out.i = env->CallIntMethodA(self, id, args);
        break;
      case ResultKind::Long:
        out.j = env->CallLongMethodA(self, id, args);
        break;
      case ResultKind::Object:
        out.l = env->CallObjectMethodA(self, id, args);
        break;
    }
  }
  if (env->ExceptionCheck()) {
    // The result is a union, so out.l may be looked at only when the call returns an object; after
    // an int call the same bytes hold a number.
    bool objectResult = kind == CallKind::Constructor || result == ResultKind::Object;
    if (objectResult && out.l != nullptr) env->DeleteLocalRef(out.l);
    std::string failure = takePendingException(env);
    throw JavaError(describeMethod(env, handle, method, signature) + " threw " + failure);
  }
  return out;
}

}  // namespace detail

// handle_ is set only if the global reference was made, so a non-null handle_ means there is an
// object behind it. The class is left for methodId to fill.
JavaObject::JavaObject(JNIEnv* env, jobject ref) {
  if (env == nullptr || ref == nullptr) return;
  auto handle = std::make_shared<detail::Handle>();
  handle->ref = GlobalRef(env, ref);
  if (handle->ref) handle_ = std::move(handle);
}

JavaObject JavaObject::adoptLocal(JNIEnv* env, jobject local) {
  LocalRef owned(env, local);
  return JavaObject(env, local);
}

bool JavaObject::sameAs(const JavaObject& other) const {
  // Two null objects count as the same, a null and a real one do not; neither case needs Java.
  if (!handle_ || !other.handle_) return !handle_ && !other.handle_;
  JNIEnv* current = env();
  return current != nullptr && current->IsSameObject(get(), other.get()) == JNI_TRUE;
}

std::string JavaObject::toString() const {
  return call<std::string>("toString");
}

JavaClass JavaClass::find(std::string_view name) {
  JNIEnv* current = env();
  if (current == nullptr) return {};
  std::string path(name);
  std::replace(path.begin(), path.end(), '.', '/');
  LocalRef found(current, current->FindClass(path.c_str()));
  if (!found) throwPending(current, "Java class " + path);
  auto handle = std::make_shared<detail::Handle>();
  handle->ref = GlobalRef(current, found.get());
  // For a class, ref and cls stand for the same object, so static methods and constructors are
  // looked up on the class itself.
  handle->cls = handle->ref;
  JavaClass result;
  if (handle->ref) result.handle_ = std::move(handle);
  return result;
}

JavaObject JavaClass::staticObjectField(std::string_view name, std::string_view fieldClass) const {
  JNIEnv* current = handle_ ? env() : nullptr;
  if (current == nullptr) return {};
  std::string field(name);
  std::string type = detail::classSignature(fieldClass);
  jfieldID id = current->GetStaticFieldID(get(), field.c_str(), type.c_str());
  if (id == nullptr) throwPending(current, "Java static field " + field + " " + type);
  LocalRef value(current, current->GetStaticObjectField(get(), id));
  checkPending(current, "Java static field " + field);
  // The result takes its own global reference, and the local one is deleted as value goes out of
  // scope.
  return JavaObject(current, value.get());
}

}  // namespace eng::jni
