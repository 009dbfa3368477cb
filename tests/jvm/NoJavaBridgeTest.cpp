/*
 * Exercises the game's Java bridge in a process that has no Java VM. The fixture builds an engine
 * and one registered bridge from the prefab; the tests then call its methods, post messages to it
 * from another thread, or bring in a second copy. Much of what they check is deferred work:
 * messages, scene loads and removals take effect only when the engine ticks, so the place of each
 * tick call decides what a check sees. The last test turns to AdAction, the second route to ads.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/jni/JavaVm.h"
#include "game/GameTypes.h"
#include "game/services/AdAction.h"
#include "game/services/GameCallAndroid.h"
#include "game/services/JavaMessages.h"

// The desktop game's situation: no JVM, so no activity. The bridge must answer as it does off
// the phone, and its life in the scenes is the same as on the phone.
namespace {

class NoJavaBridgeTest : public ::testing::Test {
 protected:
  // The check for a VM comes first because one left running in this process would make the tests
  // below mean something else.
  void SetUp() override {
    ASSERT_EQ(eng::jni::javaVm(), nullptr);
    registerGameTypes();
    engine_ = std::make_unique<eng::Engine>();
    bridge_ = makeBridge();
    ASSERT_NE(bridge_, nullptr);
  }

  // Returns null while another bridge is registered, because a copy's component drops out of
  // lookup at once. It is therefore called only when no bridge is registered: in SetUp, and after
  // the first one is destroyed.
  GameCallAndroid* makeBridge() {
    return engine_->instantiate("Prefab/GameCallAndroid")->getComponent<GameCallAndroid>();
  }

  // Matches by object name, not by component, so an object whose bridge component has removed
  // itself is still listed.
  std::vector<eng::GameObject*> bridgeObjects() const {
    std::vector<eng::GameObject*> found;
    for (const auto& o : engine_->objects())
      if (o->name == "GameCallAndroid") found.push_back(o.get());
    return found;
  }

  std::unique_ptr<eng::Engine> engine_;
  // Owned by the engine through its object, so it must not be used once that object is destroyed.
  GameCallAndroid* bridge_ = nullptr;
};

TEST_F(NoJavaBridgeTest, EveryJavaCallDoesNothingAndTheQueriesAnswerTheirDefaults) {
  eng::LogCapture log;
  EXPECT_NO_THROW({
    bridge_->SendScord(100);
    bridge_->GetScord();
    bridge_->Rate();
    bridge_->LoginGameCenter();
    bridge_->GetWeekScord();
    bridge_->ShowWindowAds(10, 20);
    bridge_->CloseWindoAds();
    bridge_->GetCountry();
    bridge_->callJava("GetScord");
  });
  // The requested type picks the answer when there is no Java side: false for bool, 0 for jint, an
  // empty string for std::string.
  EXPECT_FALSE(bridge_->isInterstitialAdLoaded());
  EXPECT_FALSE(bridge_->callJavaAndReturn<bool>("isRewardLoaded"));
  EXPECT_EQ(bridge_->callJavaAndReturn<jint>("anything"), 0);
  EXPECT_EQ(bridge_->callJavaAndReturn<std::string>("getCountry"), "");
  EXPECT_FALSE(bridge_->AndroidCurrentActivity());
  EXPECT_FALSE(bridge_->mAndroidCurrentActivity);
  EXPECT_EQ(bridge_->Country, "us");
  EXPECT_FALSE(JavaMessages::bindNativeMethods());
  // The streamed text is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;

  // Answered inside the bridge, the same everywhere.
  EXPECT_TRUE(bridge_->isRewardVideoAdLoaded());
  // An optional tells a callback that never ran (no value) from one that ran with false.
  std::optional<bool> watched;
  bridge_->showRewardedVideo([&](bool w) { watched = w; });
  EXPECT_EQ(watched, std::optional<bool>(false));
  int closed = 0;
  bridge_->showInterstitialAd([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  // An empty callback is allowed too: the call must not try to invoke it.
  EXPECT_NO_THROW(bridge_->showRewardedVideo({}));
  EXPECT_NO_THROW(bridge_->showInterstitialAd({}));
}

TEST_F(NoJavaBridgeTest, MessagesFromAnotherThreadRunOnTheMainThreadAtTheNextTick) {
  std::thread sender([] {
    JavaMessages::post("GameCallAndroid", "javaCallOnReward");
    JavaMessages::post("GameCallAndroid", "javaCallOnAdClosed");
    JavaMessages::post("GameCallAndroid", "javaCallOnReward");
  });
  // With the sender finished, all three messages are queued, yet the flag checked next is still
  // false: posting alone runs nothing on the bridge.
  sender.join();
  EXPECT_FALSE(bridge_->entireVideoWatched);
  eng::LogCapture log;
  engine_->tick();
  EXPECT_TRUE(bridge_->entireVideoWatched) << "the last of them, in order, was a reward";
  EXPECT_EQ(log.count(eng::LogLevel::Info), 2);
  EXPECT_EQ(JavaMessages::pendingCount(), 0u);
}

TEST_F(NoJavaBridgeTest, TheFirstBridgeRegistersAndSurvivesASceneChangeThatBringsAnother) {
  EXPECT_EQ(GameCallAndroid::instance.get(), bridge_);
  EXPECT_TRUE(bridge_->gameObject().dontDestroyOnLoad());
  // Set by hand as a marker. A new bridge starts with false, so finding true after the scene
  // change proves that the state was kept.
  bridge_->entireVideoWatched = true;

  // The process id keeps test processes running at the same time out of each other's directory.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("bridge_scene_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Scenes");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // scene is loaded.
  std::ofstream(root / "Scenes" / "Later.json") << R"({"name": "Later", "objects": [
             {"name": "Other"},
             {"prefab": "Prefab/GameCallAndroid"}
           ]})";
  engine_->resources().addRoot(root, true);
  engine_->loadScene("Later");
  engine_->tick();  // the scene is built at the end of this tick
  engine_->tick();  // and the copy's removal is flushed at the end of this one
  std::filesystem::remove_all(root);

  ASSERT_EQ(engine_->sceneName(), "Later");
  std::vector<eng::GameObject*> objects = bridgeObjects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(GameCallAndroid::instance.get(), bridge_);
  EXPECT_TRUE(bridge_->entireVideoWatched) << "the registered bridge keeps its state";
  int bridges = 0;
  // Two objects carry the name but only one still has the component: 1 from the kept bridge plus 0
  // from the scene's copy.
  for (eng::GameObject* o : objects)
    bridges += static_cast<int>(o->getComponents<GameCallAndroid>().size());
  EXPECT_EQ(bridges, 1) << "the copy removed its component and nothing else";
}

TEST_F(NoJavaBridgeTest, ACopyInTheSameSceneRemovesItsOwnComponentOnly) {
  eng::GameObject* copyObject = engine_->instantiate("Prefab/GameCallAndroid");
  EXPECT_EQ(copyObject->getComponent<GameCallAndroid>(), nullptr) << "already on its way out";
  // Removal has two stages: lookup stops finding the component immediately, while the component
  // list keeps it until the tick flushes it, going from 1 to 0.
  EXPECT_EQ(copyObject->components().size(), 1u);
  EXPECT_FALSE(copyObject->dontDestroyOnLoad());
  engine_->tick();
  EXPECT_TRUE(copyObject->components().empty());
  EXPECT_EQ(GameCallAndroid::instance.get(), bridge_);
  EXPECT_EQ(copyObject->getComponent<GameCallAndroid>(), nullptr);
  EXPECT_EQ(bridgeObjects().size(), 2u);

  // Once the registered bridge is gone, the next one takes its place.
  engine_->destroy(&bridge_->gameObject());
  // Destruction also waits for the tick. After it the registration is empty, which lets the next
  // bridge register, and bridge_ is no longer usable.
  engine_->tick();
  EXPECT_FALSE(GameCallAndroid::instance);
  GameCallAndroid* next = makeBridge();
  EXPECT_EQ(GameCallAndroid::instance.get(), next);
}

TEST_F(NoJavaBridgeTest, TheSecondAdBridgeDoesNothingAndAnswersFalse) {
  AdAction* ads = AdAction::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_FALSE(AdAction::currentActivity);
  eng::LogCapture log;
  // Standard output is captured as well as the engine log, so a message printed directly would
  // also be noticed. The capture lasts until GetCapturedStdout, and so covers the two queries too.
  testing::internal::CaptureStdout();
  EXPECT_NO_THROW({
    ads->ShowInterstitialAd();
    ads->ShowRewardAd();
    ads->showFloatingVideo();
    ads->closeFloatingVideo();
  });
  EXPECT_FALSE(ads->CanInterstitialShown());
  EXPECT_FALSE(ads->IsRewardLoaded());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
