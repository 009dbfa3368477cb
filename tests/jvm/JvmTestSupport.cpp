/*
 * Creates the process's one Java VM on first use and gives tests their ways into it. The creation
 * sits in the initializer of a static local, so it runs once even if threads race. The other two
 * functions call startJvm before any class lookup, so tests may call the three in any order.
 */
#include "JvmTestSupport.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/jni/JavaVm.h"

namespace jvm_test {

JNIEnv* startJvm() {
  static JavaVM* vm = [] {
    std::string classPath = std::string("-Djava.class.path=") + JVM_TEST_CLASSPATH;
    std::vector<JavaVMOption> options;
    for (const char* option :
         {classPath.c_str(),
          "-Xcheck:jni",  // JNI misuse becomes a warning or a hard stop
          "-Xrs", "-Xmx64m", "-XX:+UseSerialGC", "-XX:-UsePerfData", "-XX:TieredStopAtLevel=1"}) {
      // JavaVMOption holds a plain pointer, so classPath must live until JNI_CreateJavaVM returns.
      options.push_back(JavaVMOption{const_cast<char*>(option), nullptr});
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* created = nullptr;
    JNIEnv* unused = nullptr;
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&unused), &args) != JNI_OK) {
      throw std::runtime_error("cannot start the JVM");
    }
    eng::jni::setJavaVm(created);
    return created;
  }();
  (void)vm;
  // A JNIEnv belongs to one thread, so it is asked for on each call instead of being kept.
  return eng::jni::env();
}

eng::jni::JavaObject standInActivity() {
  startJvm();
  static eng::jni::JavaObject activity =
      eng::jni::JavaClass::find("com/wheelshot/game/GameActivity").newObject();
  return activity;
}

std::string takeJournal() {
  startJvm();
  static eng::jni::JavaClass journal = eng::jni::JavaClass::find("com/wheelshot/game/CallJournal");
  return journal.callStatic<std::string>("take");
}

}  // namespace jvm_test
