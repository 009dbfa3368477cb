#include "game/services/JavaMessages.h"

#include <jni.h>

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/jni/Activity.h"
#include "engine/jni/JavaError.h"
#include "engine/jni/JavaObject.h"
#include "engine/jni/JavaVm.h"

namespace {

struct Message {
  std::string objectName;
  std::string methodName;
};

std::mutex& queueLock() {
  static std::mutex lock;
  return lock;
}

// A vector, not a deque: the game swaps it out every frame, and an empty deque still allocates.
std::vector<Message>& queue() {
  static std::vector<Message> messages;
  return messages;
}

// Java's thread calls this. Nothing may be thrown back into the JVM.
void JNICALL nativeSendMessage(JNIEnv* env, jclass, jstring objectName, jstring methodName) {
  try {
    JavaMessages::post(eng::jni::detail::toUtf8(env, objectName),
                       eng::jni::detail::toUtf8(env, methodName));
  } catch (...) {
    // Out of memory while queueing: the message is lost, which is all that can happen here.
  }
}

}  // namespace

void JavaMessages::post(std::string objectName, std::string methodName) {
  std::lock_guard<std::mutex> hold(queueLock());
  queue().push_back(Message{std::move(objectName), std::move(methodName)});
}

std::size_t JavaMessages::pendingCount() {
  std::lock_guard<std::mutex> hold(queueLock());
  return queue().size();
}

void JavaMessages::deliverPending() {
  std::vector<Message> due;
  {
    std::lock_guard<std::mutex> hold(queueLock());
    due.swap(queue());
  }
  eng::Engine& engine = eng::engine();
  for (const Message& message : due) {
    // Receivers are gathered first: an operation may create or destroy objects.
    std::vector<eng::Ref<eng::Component>> receivers;
    for (const auto& object : engine.objects()) {
      if (object->name != message.objectName || !object->activeInHierarchy()) continue;
      for (const auto& component : object->components()) {
        const eng::TypeInfo* type = eng::TypeRegistry::typeOf(*component);
        if (type && type->operation(message.methodName)) receivers.emplace_back(component.get());
      }
    }
    if (receivers.empty()) {
      eng::Log::warning("message \"" + message.methodName + "\" from Java: no object \"" +
                        message.objectName + "\" takes it");
      continue;
    }
    for (const eng::Ref<eng::Component>& receiver : receivers) {
      if (eng::Component* component = receiver.get())
        engine.callOperation(*component, message.methodName);
    }
  }
}

bool JavaMessages::bindNativeMethods() {
  static bool bound = false;
  if (bound) return true;
  JNIEnv* env = eng::jni::env();
  if (env == nullptr) return false;
  eng::jni::JavaClass player;
  try {
    player = eng::jni::playerClass();
  } catch (const eng::jni::JavaError& error) {
    eng::Log::warning(std::string("Java messages stay unbound: ") + error.what());
    return false;
  }
  if (!player) return false;
  // JNI declares the name and signature as mutable strings but only reads them.
  JNINativeMethod method{const_cast<char*>("nativeSendMessage"),
                         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
                         reinterpret_cast<void*>(&nativeSendMessage)};
  if (env->RegisterNatives(player.get(), &method, 1) != JNI_OK) {
    env->ExceptionClear();
    eng::Log::warning(std::string("Java messages stay unbound: ") +
                      std::string(eng::jni::kPlayerClassName) + " has no nativeSendMessage");
    return false;
  }
  bound = true;
  return true;
}
