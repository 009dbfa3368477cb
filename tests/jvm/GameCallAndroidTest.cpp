/*
 * Checks the GameCallAndroid component in both directions. Outgoing calls are compared with a
 * journal of what the Java side received; incoming messages wait in JavaMessages until an engine
 * tick, or deliverPending, hands them to the game object they name. Failures follow two rules:
 * callJava, callJavaAndReturn and isInterstitialAdLoaded swallow them and give an empty answer,
 * while named calls such as Rate and SendScord throw JavaError. The Java recorder, the message
 * queue and the bridge instance are static, so set-up resets or checks them before each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JvmTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/jni/JavaError.h"
#include "engine/jni/JavaObject.h"
#include "game/GameTypes.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GameStartEvent.h"
#include "game/services/GameCallAndroid.h"
#include "game/services/JavaMessages.h"

namespace {

using eng::jni::JavaClass;
using eng::jni::JavaError;
using eng::jni::JavaObject;

constexpr const char* kServicesClass = "com/wheelshot/game/RecordingGameServices";
constexpr const char* kActivityClass = "com/wheelshot/game/GameActivity";

// The engine owns the bridge, so bridge_ is valid only while its game object exists. env_ is used
// just to look for exceptions left pending in the VM.
class GameCallAndroidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = jvm_test::startJvm();
    activity_ = jvm_test::standInActivity();
    ASSERT_TRUE(activity_);
    activity_.call("makeCurrent");
    services_ = JavaClass::find(kServicesClass);
    services_.callStatic("reset");
    registerGameTypes();
    engine_ = std::make_unique<eng::Engine>();
    bridge_ = makeBridge();
    ASSERT_NE(bridge_, nullptr);
    // Instantiating the prefab is enough for the component to publish itself as the static
    // instance.
    ASSERT_EQ(GameCallAndroid::instance.get(), bridge_);
    // A message left over from an earlier test would be delivered at this test's first tick and
    // change the bridge's flag.
    ASSERT_EQ(JavaMessages::pendingCount(), 0u);
    jvm_test::takeJournal();
  }

  void TearDown() override {
    // The current activity is a static of the Java class and one test clears it, so it is put back
    // for whatever runs next.
    activity_.call("makeCurrent");
    // JNI forbids most calls while an exception is pending, so one left here would break later
    // tests instead of this one.
    EXPECT_FALSE(env_->ExceptionCheck());
  }

  GameCallAndroid* makeBridge() {
    return engine_->instantiate("Prefab/GameCallAndroid")->getComponent<GameCallAndroid>();
  }

  // What showRewardedVideo hands its callback right now.
  std::optional<bool> rewardedVideoAnswer() {
    // Stays empty if the callback is not run before showRewardedVideo returns, which keeps "no
    // answer yet" apart from the answer false.
    std::optional<bool> seen;
    bridge_->showRewardedVideo([&](bool watched) { seen = watched; });
    return seen;
  }

  JNIEnv* env_ = nullptr;
  JavaObject activity_;
  JavaClass services_;
  std::unique_ptr<eng::Engine> engine_;
  GameCallAndroid* bridge_ = nullptr;
};

TEST_F(GameCallAndroidTest, EachJavaMethodReceivesItsIntArgumentsOnTheActivity) {
  // The journal shows Java's method names, which often differ from the C++ ones: LoginGameCenter
  // calls Login and ShowWindowAds calls LoadFloatVideo. INT_MAX and INT_MIN would expose any
  // narrowing on the way.
  const struct {
    std::function<void(GameCallAndroid&)> call;
    const char* journal;
  } cases[] = {
      {[](GameCallAndroid& b) { b.SendScord(1234); }, "SendScord(1234)"},
      {[](GameCallAndroid& b) { b.SendScord(0); }, "SendScord(0)"},
      {[](GameCallAndroid& b) { b.SendScord(INT_MAX); }, "SendScord(2147483647)"},
      {[](GameCallAndroid& b) { b.SendScord(INT_MIN); }, "SendScord(-2147483648)"},
      {[](GameCallAndroid& b) { b.GetScord(); }, "GetScord()"},
      {[](GameCallAndroid& b) { b.Rate(); }, "rate()"},
      {[](GameCallAndroid& b) { b.LoginGameCenter(); }, "Login()"},
      {[](GameCallAndroid& b) { b.GetWeekScord(); }, "GetWeekScord()"},
      {[](GameCallAndroid& b) { b.ShowWindowAds(30, -40); }, "LoadFloatVideo(30, -40)"},
      {[](GameCallAndroid& b) { b.CloseWindoAds(); }, "RemoveWindowADs()"},
      {[](GameCallAndroid& b) { b.GetCountry(); }, "getCountry()"},
      {[](GameCallAndroid& b) { b.isInterstitialAdLoaded(); }, "gameCallIsInterstitialAdLoaded()"},
      {[](GameCallAndroid& b) { b.callJava("GetWeekScord"); }, "GetWeekScord()"},
      {[](GameCallAndroid& b) { b.callJavaAndReturn<bool>("isRewardLoaded"); }, "isRewardLoaded()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.journal);
    c.call(*bridge_);
    EXPECT_EQ(jvm_test::takeJournal(), c.journal);
  }
  EXPECT_TRUE(bridge_->mAndroidCurrentActivity.sameAs(activity_));
}

TEST_F(GameCallAndroidTest, QueriesAnswerWhatJavaSaysAndTheCountryIsNotTaken) {
  EXPECT_FALSE(bridge_->isInterstitialAdLoaded());
  services_.callStatic("answer", "gameCallIsInterstitialAdLoaded", true);
  EXPECT_TRUE(bridge_->isInterstitialAdLoaded());
  services_.callStatic("answer", "isRewardLoaded", true);
  EXPECT_TRUE(bridge_->callJavaAndReturn<bool>("isRewardLoaded"));
  // Java has no such method; the failure is swallowed and the result is the zero value of the
  // requested type.
  EXPECT_EQ(bridge_->callJavaAndReturn<jint>("nothingAnswersThis"), 0);

  services_.callStatic("answerCountry", "fr");
  bridge_->GetCountry();
  // GetCountry does call Java, but its answer "fr" is discarded and the field keeps "us". Only the
  // generic call on the next line returns it.
  EXPECT_EQ(bridge_->Country, "us");
  EXPECT_EQ(bridge_->callJavaAndReturn<std::string>("getCountry"), "fr");
}

TEST_F(GameCallAndroidTest, RewardedVideoAndInterstitialAreAnsweredAtOnceWithoutJava) {
  EXPECT_TRUE(bridge_->isRewardVideoAdLoaded());
  EXPECT_EQ(rewardedVideoAnswer(), std::optional<bool>(false));
  int closed = 0;
  bridge_->showInterstitialAd([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  // Calling an empty std::function throws std::bad_function_call, so the bridge has to test the
  // callback before using it.
  EXPECT_NO_THROW(bridge_->showRewardedVideo({}));
  EXPECT_NO_THROW(bridge_->showInterstitialAd({}));
  EXPECT_EQ(jvm_test::takeJournal(), "");
}

TEST_F(GameCallAndroidTest, AWatchedVideoIsReportedToTheNextRewardedRequestUntilTheAdCloses) {
  std::vector<bool> watchedAtGameStart;
  // Records the value of the flag at the moment a game start is announced, which shows whether the
  // flag is cleared before or after the event.
  Events::GameEvents::AddListener(
      Events::GameStartEvent::TYPE,
      Events::EventListener::make(this, "watched at game start", [&](Events::Event&) {
        watchedAtGameStart.push_back(bridge_->entireVideoWatched);
      }));
  eng::LogCapture log;

  // Java answers from its own thread; the answer waits for the game's next frame.
  services_.callStatic("watchRewardedVideo", false);
  // The argument false leaves the ad open, so only the reward message is waiting. With true, the
  // close message follows straight after it.
  EXPECT_EQ(JavaMessages::pendingCount(), 1u);
  // The message is queued but not delivered, so a request made before the tick still gets false.
  EXPECT_EQ(rewardedVideoAnswer(), std::optional<bool>(false));
  engine_->tick();
  EXPECT_TRUE(bridge_->entireVideoWatched);
  EXPECT_EQ(rewardedVideoAnswer(), std::optional<bool>(true));
  EXPECT_EQ(rewardedVideoAnswer(), std::optional<bool>(true)) << "a request does not consume it";
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Info);
  EXPECT_EQ(log.lines()[0].text, "javaCallOnReward");
  EXPECT_TRUE(watchedAtGameStart.empty());

  services_.callStatic("closeAd");
  engine_->tick();
  EXPECT_EQ(rewardedVideoAnswer(), std::optional<bool>(false));
  // The game restarts while the flag still says watched; it is cleared after.
  EXPECT_EQ(watchedAtGameStart, std::vector<bool>{true});

  // Reward and close in one frame run in the order Java sent them.
  services_.callStatic("watchRewardedVideo", true);
  engine_->tick();
  // The reward sets the flag, then the close announces a game start and clears it. The listener
  // therefore records a second true while a request after the tick gets false; in the opposite
  // order it would have recorded false.
  EXPECT_EQ(rewardedVideoAnswer(), std::optional<bool>(false));
  EXPECT_EQ(watchedAtGameStart, (std::vector<bool>{true, true}));
  // One line for each of the two rewards; closing the ad logs nothing at this level.
  EXPECT_EQ(log.count(eng::LogLevel::Info), 2);
  EXPECT_EQ(log.count(eng::LogLevel::Warning) + log.count(eng::LogLevel::Error), 0);

  // Listeners are matched by owner and name, so a new one with an empty body removes the first. It
  // has to go, because the registry is static and the lambda refers to locals of this test.
  Events::GameEvents::RemoveListener(
      Events::GameStartEvent::TYPE,
      Events::EventListener::make(this, "watched at game start", [](Events::Event&) {}));
}

TEST_F(GameCallAndroidTest, JavaMessagesReachOnlyTheNamedObjectsThatOfferTheOperation) {
  eng::LogCapture log;
  JavaClass activityClass = JavaClass::find(kActivityClass);
  activityClass.callStatic("sendMessageToGame", "NoSuchObject", "javaCallOnReward");
  activityClass.callStatic("sendMessageToGame", "GameCallAndroid", "noSuchOperation");
  engine_->tick();
  EXPECT_FALSE(bridge_->entireVideoWatched);
  // One warning for the unknown object and one for the unknown operation. Both messages are used
  // up all the same, so the queue ends empty.
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 2);
  EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "\"NoSuchObject\""));
  EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "noSuchOperation"));
  EXPECT_EQ(JavaMessages::pendingCount(), 0u);

  // An inactive bridge object does not take messages; they are not kept for later either.
  bridge_->gameObject().setActive(false);
  activityClass.callStatic("sendMessageToGame", "GameCallAndroid", "javaCallOnReward");
  // Delivery has to happen while the object is inactive. Left to the tick below, the message would
  // find the object active again and be accepted.
  JavaMessages::deliverPending();
  bridge_->gameObject().setActive(true);
  engine_->tick();
  EXPECT_FALSE(bridge_->entireVideoWatched);
}

TEST_F(GameCallAndroidTest, GuardedCallsSwallowEveryJavaFailureWithoutALog) {
  eng::LogCapture log;
  services_.callStatic("failNextCall", "GetScord");
  EXPECT_NO_THROW(bridge_->callJava("GetScord"));
  EXPECT_NO_THROW(bridge_->callJava("noSuchMethod"));
  EXPECT_NO_THROW(bridge_->callJava("SendScord"));  // exists, but takes an int
  // The answer is set to true first, so the false below can only be the fallback after the
  // failure.
  services_.callStatic("answer", "gameCallIsInterstitialAdLoaded", true);
  services_.callStatic("failNextCall", "gameCallIsInterstitialAdLoaded");
  EXPECT_FALSE(bridge_->isInterstitialAdLoaded());
  services_.callStatic("answerCountry", "fr");
  services_.callStatic("failNextCall", "getCountry");
  // After a failure the answer "fr" is lost and the result is an empty string, the same fallback
  // idea as 0 and false.
  EXPECT_EQ(bridge_->callJavaAndReturn<std::string>("getCountry"), "");
  EXPECT_EQ(bridge_->callJavaAndReturn<jlong>("rate"), 0);  // no long rate()
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(env_->ExceptionCheck());

  // The bridge goes on working after them.
  EXPECT_TRUE(bridge_->isInterstitialAdLoaded());
  // Only the last call is listed, so the failed ones before it recorded nothing.
  EXPECT_EQ(jvm_test::takeJournal(), "gameCallIsInterstitialAdLoaded()");
}

TEST_F(GameCallAndroidTest, NamedCallsPassAJavaFailureToTheCallerAndTheEngineLogsIt) {
  const struct {
    const char* javaMethod;
    std::function<void(GameCallAndroid&)> call;
  } cases[] = {
      {"SendScord", [](GameCallAndroid& b) { b.SendScord(7); }},
      {"GetScord", [](GameCallAndroid& b) { b.GetScord(); }},
      {"rate", [](GameCallAndroid& b) { b.Rate(); }},
      {"LoadFloatVideo", [](GameCallAndroid& b) { b.ShowWindowAds(1, 2); }},
      {"getCountry", [](GameCallAndroid& b) { b.GetCountry(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.javaMethod);
    services_.callStatic("failNextCall", c.javaMethod);
    // The Java exception is turned into a C++ one and cleared in the VM at the same time, so the
    // next case starts from a usable env_.
    EXPECT_THROW(c.call(*bridge_), JavaError);
    EXPECT_FALSE(env_->ExceptionCheck());
  }
  EXPECT_EQ(jvm_test::takeJournal(), "");

  // A button wired to the operation: the failure ends that operation as one error line.
  eng::LogCapture log;
  services_.callStatic("failNextCall", "rate");
  // callOperation catches the error, logs it under the component and operation name, and returns
  // false. The armed failure covers one call, so the second attempt returns true.
  EXPECT_FALSE(engine_->callOperation(*bridge_, "Rate"));
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "GameCallAndroid.Rate"));
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "rate unavailable"));
  EXPECT_TRUE(engine_->callOperation(*bridge_, "Rate"));
  EXPECT_EQ(jvm_test::takeJournal(), "rate()");
}

TEST_F(GameCallAndroidTest, TheActivityIsLookedUpUntilFoundAndThenKept) {
  // With the first bridge gone, the next one can become the static instance. From here on bridge_
  // is stale and only the local pointer may be used.
  eng::engine().destroyImmediate(&bridge_->gameObject());
  JavaClass::find(kActivityClass).callStatic("forgetCurrentActivity");
  GameCallAndroid* bridge = makeBridge();
  ASSERT_EQ(GameCallAndroid::instance.get(), bridge);

  // Without an activity nothing is sent and nothing is thrown, even by the named calls; a query
  // answers false.
  bridge->GetScord();
  bridge->SendScord(3);
  bridge->callJava("rate");
  EXPECT_FALSE(bridge->isInterstitialAdLoaded());
  EXPECT_FALSE(bridge->AndroidCurrentActivity());
  EXPECT_EQ(jvm_test::takeJournal(), "");

  activity_.call("makeCurrent");
  // The earlier attempts did not store their empty result, so this call looks again and finds the
  // activity.
  bridge->GetScord();
  EXPECT_TRUE(bridge->mAndroidCurrentActivity.sameAs(activity_));
  // Once found it is kept, whatever the player class says later.
  JavaClass::find(kActivityClass).callStatic("forgetCurrentActivity");
  bridge->SendScord(3);
  // The three calls made without an activity are not queued for later: only the two made after it
  // was found appear.
  EXPECT_EQ(jvm_test::takeJournal(), "GetScord()\nSendScord(3)");
}

}  // namespace
