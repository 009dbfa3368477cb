/*
 * Checks that feedback kinds and direct vibration calls reach the Android vibrator with the right
 * arguments. MobileHapticManager turns a kind into a length and goes through AndroidVibration,
 * which looks up the vibrator service from the current activity and keeps it in static fields. A
 * recording Java vibrator writes the calls to the journal that the tests compare. Because the
 * lookup outlives a test, the activity must be in place before the first vibration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/jni/JavaError.h"
#include "game/services/AndroidVibration.h"
#include "game/services/MobileHapticManager.h"

namespace {

using eng::jni::JavaClass;

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The vibration class looks the activity up on first use, so it must be published first.
    activity_ = jvm_test::standInActivity();
    ASSERT_TRUE(activity_);
    jvm_test::takeJournal();
  }

  eng::Engine engine_;  // the manager is a scene component
  eng::jni::JavaObject activity_;
};

TEST_F(HapticsTest, EachFeedbackKindAsksTheVibratorForItsLength) {
  // Lengths are milliseconds, as Android's vibrate takes them. None still reaches the vibrator
  // with 0, unlike a value outside the enumeration, which sends nothing.
  const struct {
    E_FeedBackType type;
    const char* journal;
  } cases[] = {
      {E_FeedBackType::SelectionChange, "vibrate(75)"},
      {E_FeedBackType::ImpactLight, "vibrate(50)"},
      {E_FeedBackType::ImpactMedium, "vibrate(150)"},
      {E_FeedBackType::ImpactHeavy, "vibrate(300)"},
      {E_FeedBackType::Success, "vibrate(200)"},
      {E_FeedBackType::Warning, "vibrate(200)"},
      {E_FeedBackType::Failure, "vibrate(400)"},
      {E_FeedBackType::None, "vibrate(0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.journal);
    MobileHapticManager::Instance().Vibrate(c.type);
    EXPECT_EQ(jvm_test::takeJournal(), c.journal);
  }
}

TEST_F(HapticsTest, VibrationCallsReachTheVibratorWithTheirJavaArguments) {
  AndroidVibration::Vibrate();
  AndroidVibration::Vibrate(1234);
  // Android reads a pattern as pause and buzz times in turn; the last argument is the index to
  // repeat from, and -1 means play once.
  AndroidVibration::Vibrate(std::vector<std::int64_t>{0, 100, 50, 200}, 2);
  AndroidVibration::Vibrate(std::vector<std::int64_t>{}, -1);
  AndroidVibration::Cancel();
  EXPECT_EQ(jvm_test::takeJournal(),
            "vibrate()\n"
            "vibrate(1234)\n"
            "vibrate([0, 100, 50, 200], 2)\n"
            "vibrate([], -1)\n"
            "cancel()");
}

TEST_F(HapticsTest, TheVibratorServiceIsLookedUpOnceFromThePlayersActivity) {
  AndroidVibration::Cancel();
  MobileHapticManager::Instance().Vibrate(E_FeedBackType::ImpactLight);
  AndroidVibration::Vibrate(5);
  EXPECT_EQ(jvm_test::takeJournal(), "cancel()\nvibrate(50)\nvibrate(5)");

  JavaClass activityClass = JavaClass::find("com/wheelshot/game/GameActivity");
  // One request is recorded although three calls came by two routes, so they share a single
  // lookup.
  EXPECT_EQ(activityClass.callStatic<std::string>("serviceRequests"), "vibrator");
  EXPECT_TRUE(AndroidVibration::playerClass);
  EXPECT_TRUE(AndroidVibration::currentActivity.sameAs(activity_));
  // Java's default text for an object ends in a hash that changes between runs, so only the
  // beginning is compared: rfind with position 0 returns 0 just for a prefix.
  EXPECT_EQ(AndroidVibration::vibrator.toString().rfind("com.wheelshot.game.RecordingVibrator", 0),
            0u);
}

TEST_F(HapticsTest, AFailureInTheVibratorReachesTheCaller) {
  AndroidVibration::Cancel();  // set up before the failure is armed
  jvm_test::takeJournal();
  JavaClass::find("com/wheelshot/game/RecordingVibrator").callStatic("failNextCall");
  EXPECT_THROW(MobileHapticManager::Instance().Vibrate(E_FeedBackType::Failure),
               eng::jni::JavaError);
  // The armed failure is spent after one call, and the kept vibrator still works.
  MobileHapticManager::Instance().Vibrate(E_FeedBackType::Failure);
  EXPECT_EQ(jvm_test::takeJournal(), "vibrate(400)");
}

TEST_F(HapticsTest, AKindOutsideTheEnumerationDoesNotVibrate) {
  eng::LogCapture log;
  // No kind has the value 42, so no length is chosen and the vibrator isn't called.
  MobileHapticManager::Instance().Vibrate(static_cast<E_FeedBackType>(42));
  EXPECT_EQ(jvm_test::takeJournal(), "");
  EXPECT_TRUE(log.lines().empty()) << "haptics report nothing";
}

}  // namespace
