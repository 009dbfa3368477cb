#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include "engine/core/Reflect.h"
#include "engine/jni/JavaObject.h"
#include "game/services/SceneSingleton.h"

// A second, smaller advertising bridge on the same activity. No flow of the game calls it; it is
// kept for the Java side's advertising calls. Without a cached activity every call does nothing
// and the queries answer false; a failure on the Java side is written to standard output.
class AdAction : public SceneSingleton<AdAction> {
 public:
  static constexpr const char* SHOW_INTERSTITIAL_METHOD = "showInterstitialAd";
  static constexpr const char* CAN_INTERSTITIAL_SHOWN_METHOD = "canInterstitialShown";
  static constexpr const char* SHOW_REWARD_VIDEO_METHOD = "showRewardAd";
  static constexpr const char* IS_REWARD_VIDEO_LOADED_METHOD = "isRewardLoaded";
  static constexpr const char* METHOD_SHOW_FLOATING_VIDEO = "showFloatingVideo";
  static constexpr const char* METHOD_CLOSE_FLOATING_VIDEO = "closeFloatingVideo";

  // Its own cache of the current activity, filled when an AdAction is created.
  static inline eng::jni::JavaObject currentActivity;

  bool adsEnabled = false;
  // Declared for a reward notice; nothing invokes it.
  std::function<void()> OnRewardAdViewed;

  bool isAdsEnabled() const { return adsEnabled; }
  void isAdsEnabled(bool value) { adsEnabled = value; }
  bool IsAdsDisabled() const { return !adsEnabled; }

  void awake() override;

  void ShowInterstitialAd();
  bool CanInterstitialShown();
  void ShowRewardAd();
  bool IsRewardLoaded();
  void showFloatingVideo();
  void closeFloatingVideo();
  void OnReward() {}

  static void reflect(eng::TypeBuilder<AdAction>& t);

 private:
  // False when nothing was called (no activity, or the call failed).
  bool Call(std::string_view methodName);
  template <class... Args>
  requires(sizeof...(Args) > 0) bool Call(std::string_view mehthod, const Args&... args);
  template <class ReturnType>
  ReturnType Call(std::string_view methodName);

  static void report(const std::exception* failure);
};

template <class... Args>
requires(sizeof...(Args) > 0) bool AdAction::Call(std::string_view mehthod, const Args&... args) {
  if (!currentActivity) return false;
  try {
    currentActivity.call(mehthod, args...);
    return true;
  } catch (const std::exception& e) {
    report(&e);
  } catch (...) {
    report(nullptr);
  }
  return false;
}

template <class ReturnType>
ReturnType AdAction::Call(std::string_view methodName) {
  if (!currentActivity) return ReturnType{};
  try {
    return currentActivity.call<ReturnType>(methodName);
  } catch (const std::exception& e) {
    report(&e);
  } catch (...) {
    report(nullptr);
  }
  return ReturnType{};
}
