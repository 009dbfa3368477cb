/*
 * Forwards advertising requests to methods of the Java activity. awake() looks the activity up, so
 * it must run before a request can reach Java. Where there is no Java the activity stays empty and
 * Call() returns false without doing anything.
 */
#include "game/services/AdAction.h"

#include <iostream>

#include "engine/jni/Activity.h"
#include "engine/jni/JavaVm.h"

void AdAction::awake() {
  // Only where there is Java (the phone), and only once: later copies share the first lookup.
  if (currentActivity || eng::jni::env() == nullptr) return;
  currentActivity = eng::jni::currentActivity();
}

void AdAction::ShowInterstitialAd() {
  Call(SHOW_INTERSTITIAL_METHOD);
}

bool AdAction::CanInterstitialShown() {
  return Call<bool>(CAN_INTERSTITIAL_SHOWN_METHOD);
}

void AdAction::ShowRewardAd() {
  Call(SHOW_REWARD_VIDEO_METHOD);
}

bool AdAction::IsRewardLoaded() {
  return Call<bool>(IS_REWARD_VIDEO_LOADED_METHOD);
}

void AdAction::showFloatingVideo() {
  Call(METHOD_SHOW_FLOATING_VIDEO, jint{100}, jint{100});
}

void AdAction::closeFloatingVideo() {
  Call(METHOD_CLOSE_FLOATING_VIDEO);
}

// Returns true when the Java call came back without an exception, which does not say that an ad
// was shown. Exceptions are printed and become false, so they do not reach the game code that
// asked.
bool AdAction::Call(std::string_view methodName) {
  if (!currentActivity) return false;
  try {
    currentActivity.call(methodName);
    return true;
  } catch (const std::exception& e) {
    report(&e);
  } catch (...) {
    // Something not derived from std::exception has no message to pass on, so null selects the
    // generic text.
    report(nullptr);
  }
  return false;
}

void AdAction::report(const std::exception* failure) {
  std::cout << (failure ? failure->what() : "unknown failure in an advertising call") << std::endl;
}

void AdAction::reflect(eng::TypeBuilder<AdAction>& t) {
  // The two bool queries are not registered as operations.
  t.field("adsEnabled", &AdAction::adsEnabled)
      .op("ShowInterstitialAd", &AdAction::ShowInterstitialAd)
      .op("ShowRewardAd", &AdAction::ShowRewardAd)
      .op("showFloatingVideo", &AdAction::showFloatingVideo)
      .op("closeFloatingVideo", &AdAction::closeFloatingVideo)
      .op("OnReward", &AdAction::OnReward);
}
