// The Java side before the game's bridge has bound its native method. A process binds it
// once and for good, so this runs in a binary of its own, where nothing has bound it yet.
#include <gtest/gtest.h>

#include "JvmTestSupport.h"
#include "engine/jni/JavaObject.h"
#include "game/services/JavaMessages.h"

namespace {

// An advertising SDK may answer before the game's bridge has started: the answer is dropped,
// and nothing is thrown at the SDK's thread.
TEST(JavaAnswersBeforeTheBridge, AreDroppedWithoutAJavaException) {
  JNIEnv* env = jvm_test::startJvm();
  eng::jni::JavaClass activityClass = eng::jni::JavaClass::find("com/wheelshot/game/GameActivity");
  EXPECT_NO_THROW(
      activityClass.callStatic("sendMessageToGame", "GameCallAndroid", "javaCallOnReward"));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(JavaMessages::pendingCount(), 0u);

  // Once bound, the same answer is queued for the game.
  ASSERT_TRUE(JavaMessages::bindNativeMethods());
  activityClass.callStatic("sendMessageToGame", "GameCallAndroid", "javaCallOnReward");
  EXPECT_EQ(JavaMessages::pendingCount(), 1u);
}

}  // namespace
