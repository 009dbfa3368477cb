/*
 * Checks the JNI wrappers and the vibration services where no Java VM exists. The first test
 * covers the wrappers themselves: lookups give empty handles, and calls on an empty handle return
 * the default of the requested type. The others cover the services built on them, each with an
 * engine of its own, since the haptic manager lives as a component on an engine object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/jni/Activity.h"
#include "engine/jni/JavaObject.h"
#include "engine/jni/JavaVm.h"
#include "game/services/AndroidVibration.h"
#include "game/services/MobileHapticManager.h"

// This binary never starts a JVM: it is the desktop game's situation, where the Java side does
// not exist and every call into it must quietly do nothing.
namespace {

using eng::jni::JavaClass;
using eng::jni::JavaObject;

TEST(NoJava, TheBridgeFindsNothingAndEveryCallAnswersEmpty) {
  EXPECT_EQ(eng::jni::javaVm(), nullptr);
  EXPECT_EQ(eng::jni::env(), nullptr);
  EXPECT_FALSE(eng::jni::playerClass());
  EXPECT_FALSE(eng::jni::currentActivity());
  EXPECT_FALSE(JavaClass::find("com/wheelshot/game/GameActivity"));

  // A default-constructed handle refers to no Java object, the same state a failed lookup leaves,
  // so these calls stand for any use of a missing object.
  JavaObject none;
  EXPECT_NO_THROW(none.call("SendScord", 10));
  EXPECT_FALSE(none.call<bool>("gameCallIsInterstitialAdLoaded"));
  EXPECT_EQ(none.call<jint>("anything", std::vector<jlong>{1}), 0);
  EXPECT_EQ(none.call<std::string>("getCountry"), "");
  EXPECT_FALSE(none.call<JavaObject>("getSystemService", "vibrator"));
  EXPECT_FALSE(JavaClass().staticObjectField("currentActivity", "java/lang/Object"));
}

TEST(NoJava, VibrationsDoNothing) {
  eng::Engine engine;
  EXPECT_NO_THROW({
    AndroidVibration::Vibrate();
    AndroidVibration::Vibrate(300);
    AndroidVibration::Vibrate(std::vector<std::int64_t>{0, 100}, 0);
    AndroidVibration::Cancel();
    MobileHapticManager::Instance().Vibrate(E_FeedBackType::ImpactHeavy);
  });
  // Both handles are still empty after the calls, so none of them stored a half-made Java
  // reference.
  EXPECT_FALSE(AndroidVibration::vibrator);
  EXPECT_FALSE(AndroidVibration::currentActivity);
}

TEST(NoJava, TheHapticManagerIsMadeOnceAndSurvivesSceneLoads) {
  eng::Engine engine;
  MobileHapticManager& first = MobileHapticManager::Instance();
  MobileHapticManager& second = MobileHapticManager::Instance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.androidForces.size(), 8u);
  int named = 0;
  // Each comparison adds 0 or 1, so the sum is the number of objects with the manager's name. Two
  // would mean that the second Instance call missed the first one's object.
  for (const auto& o : engine.objects()) named += o->name == MobileHapticManager::kObjectName;
  EXPECT_EQ(named, 1) << "two calls make one object";
  EXPECT_TRUE(first.gameObject().dontDestroyOnLoad());
}

TEST(NoJava, TheHapticManagerTakesOneAlreadyInTheScene) {
  eng::Engine engine;
  // The object deliberately has another name: Instance must find the manager by its component, and
  // must not create a second object under kObjectName.
  auto* placed = engine.createObject("Haptics")->addComponent<MobileHapticManager>();
  EXPECT_EQ(&MobileHapticManager::Instance(), placed);
  EXPECT_EQ(engine.find(MobileHapticManager::kObjectName), nullptr);
}

}  // namespace
