/*
 * Checks that AdAction passes advertising calls on to Java and copes with Java failing. A
 * recording Java class writes each call it receives to a journal, and takeJournal returns the text
 * and empties it, so a comparison covers just the calls made since the last one. Answers and
 * failures are armed on that class by method name before the call under test. Its state is static,
 * so it is reset before each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "JvmTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "game/GameTypes.h"
#include "game/services/AdAction.h"

namespace {

using eng::jni::JavaClass;

// The activity is made current and the game types are registered before AdAction is asked for. The
// engine owns the component; ads_ only borrows it and goes stale when its game object is
// destroyed.
class AdActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    activity_ = jvm_test::standInActivity();
    ASSERT_TRUE(activity_);
    activity_.call("makeCurrent");
    services_ = JavaClass::find("com/wheelshot/game/RecordingGameServices");
    services_.callStatic("reset");
    registerGameTypes();
    engine_ = std::make_unique<eng::Engine>();
    ads_ = AdAction::Instance();
    ASSERT_NE(ads_, nullptr);
    // Drops whatever the set-up itself recorded, so the first comparison in a test sees only that
    // test's calls.
    jvm_test::takeJournal();
  }

  eng::jni::JavaObject activity_;
  JavaClass services_;
  std::unique_ptr<eng::Engine> engine_;
  AdAction* ads_ = nullptr;
};

TEST_F(AdActionTest, EachAdvertisingCallReachesItsJavaMethod) {
  // showFloatingVideo is called without arguments, yet Java receives 100 and 100. OnReward must
  // leave the journal empty, as it makes no Java call.
  const struct {
    std::function<void(AdAction&)> call;
    const char* journal;
  } cases[] = {
      {[](AdAction& a) { a.ShowInterstitialAd(); }, "showInterstitialAd()"},
      {[](AdAction& a) { a.CanInterstitialShown(); }, "canInterstitialShown()"},
      {[](AdAction& a) { a.ShowRewardAd(); }, "showRewardAd()"},
      {[](AdAction& a) { a.IsRewardLoaded(); }, "isRewardLoaded()"},
      {[](AdAction& a) { a.showFloatingVideo(); }, "showFloatingVideo(100, 100)"},
      {[](AdAction& a) { a.closeFloatingVideo(); }, "closeFloatingVideo()"},
      {[](AdAction& a) { a.OnReward(); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.journal);
    c.call(*ads_);
    EXPECT_EQ(jvm_test::takeJournal(), c.journal);
  }
  EXPECT_TRUE(AdAction::currentActivity.sameAs(activity_));
}

TEST_F(AdActionTest, QueriesAnswerWhatJavaSays) {
  EXPECT_FALSE(ads_->CanInterstitialShown());
  EXPECT_FALSE(ads_->IsRewardLoaded());
  services_.callStatic("answer", "canInterstitialShown", true);
  services_.callStatic("answer", "isRewardLoaded", true);
  EXPECT_TRUE(ads_->CanInterstitialShown());
  EXPECT_TRUE(ads_->IsRewardLoaded());
}

TEST_F(AdActionTest, AJavaFailureIsWrittenToStandardOutputAndAnswersFalse) {
  // Both queries are set to answer true, so a false below can only come from the failure.
  services_.callStatic("answer", "isRewardLoaded", true);
  services_.callStatic("answer", "canInterstitialShown", true);
  const struct {
    const char* javaMethod;
    // Calls without a result run on the left of a comma operator and yield nullopt, which skips
    // the answer check.
    std::function<std::optional<bool>(AdAction&)> call;  // the answer of a query
  } cases[] = {
      {"isRewardLoaded", [](AdAction& a) { return std::optional(a.IsRewardLoaded()); }},
      {"canInterstitialShown", [](AdAction& a) { return std::optional(a.CanInterstitialShown()); }},
      {"showFloatingVideo", [](AdAction& a) { return a.showFloatingVideo(), std::nullopt; }},
      {"showRewardAd", [](AdAction& a) { return a.ShowRewardAd(), std::nullopt; }},
  };
  eng::LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.javaMethod);
    services_.callStatic("failNextCall", c.javaMethod);
    // Googletest allows one capture of standard output at a time, so it has to be ended by
    // GetCapturedStdout in every pass. That is why the call in between is wrapped in
    // EXPECT_NO_THROW.
    testing::internal::CaptureStdout();
    std::optional<bool> answer;
    EXPECT_NO_THROW(answer = c.call(*ads_));
    const std::string out = testing::internal::GetCapturedStdout();
    if (answer) {
      EXPECT_FALSE(*answer) << "Java would have answered true";
    }
    // The whole failure: which method, and Java's exception with its message.
    EXPECT_NE(out.find(c.javaMethod), std::string::npos) << out;
    EXPECT_NE(
        out.find("java.lang.IllegalStateException: " + std::string(c.javaMethod) + " unavailable"),
        std::string::npos)
        << out;
  }
  EXPECT_TRUE(log.lines().empty()) << "reported on standard output, not in the log";
  // A failing call throws before it is recorded, so four failures leave no journal line.
  EXPECT_EQ(jvm_test::takeJournal(), "");
  EXPECT_TRUE(ads_->IsRewardLoaded()) << "the next call works again";
}

TEST_F(AdActionTest, TheAdsFlagAndTheSingletonInstance) {
  EXPECT_FALSE(ads_->isAdsEnabled());
  EXPECT_TRUE(ads_->IsAdsDisabled());
  // The same name reads the flag without an argument and sets it with one; IsAdsDisabled is its
  // opposite.
  ads_->isAdsEnabled(true);
  EXPECT_TRUE(ads_->adsEnabled);
  EXPECT_FALSE(ads_->IsAdsDisabled());

  EXPECT_EQ(AdAction::Instance(), ads_);
  EXPECT_EQ(ads_->gameObject().name, "AdAction");
  EXPECT_TRUE(ads_->gameObject().dontDestroyOnLoad());
  // Once the tick has run, ads_ points to a destroyed component and must not be used again.
  engine_->destroy(&ads_->gameObject());
  engine_->tick();
  AdAction* next = AdAction::Instance();
  ASSERT_NE(next, nullptr);
  // Comparing the pointer with the old one would prove nothing, since a new object may be given
  // the same address.
  EXPECT_NE(next->id(), eng::ObjectId{}) << "a new one is made";
  next->closeFloatingVideo();
  EXPECT_EQ(jvm_test::takeJournal(), "closeFloatingVideo()");
}

}  // namespace
