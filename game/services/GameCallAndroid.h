#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/jni/JavaObject.h"

// The game's way to its own Java side: leaderboard, rating page, country and advertisements.
// One bridge serves the whole run: the first one created registers itself in `instance` and
// survives every scene change; a later copy removes its own component.
//
// Every Java call is an instance call by method name on the current activity, with int arguments
// only. Off the phone there is no activity, and every call does nothing (the queries answer false
// or empty). Rewarded videos and interstitials are answered here, at once, without Java.
//
// The Java side answers through two operations called by name on this component's object,
// javaCallOnReward and javaCallOnAdClosed; they arrive through JavaMessages, which this component
// delivers on the main thread once per frame.
class GameCallAndroid : public eng::Component {
 public:
  static constexpr const char* JAVA_METHOD_NAME_IS_INTERSTITIAL_AD_LOADED =
      "gameCallIsInterstitialAdLoaded";
  static constexpr const char* JAVA_METHOD_NAME_SHOW_WINDOW_AD = "LoadFloatVideo";
  static constexpr const char* JAVA_METHOD_NAME_CLOSE_WINDOW_AD = "RemoveWindowADs";
  static constexpr const char* JAVA_METHOD_NAME_SECOND_SECORD = "SendScord";
  static constexpr const char* JAVA_METHOD_NAME_LOGIN = "Login";
  static constexpr const char* JAVA_METHOD_NAME_GET_SECORD = "GetScord";
  static constexpr const char* JAVA_METHOD_NAME_GET_WEEK_SECORD = "GetWeekScord";
  static constexpr const char* JAVA_METHOD_NAME_GET_WEEK_RATE = "rate";
  static constexpr const char* JAVA_METHOD_NAME_GETCOUNTRY = "getCountry";

  // Reads null once the registered bridge is gone, so a stale one never answers for it.
  static inline eng::Ref<GameCallAndroid> instance;

  // Set when the Java side reports a reward, cleared when it reports an advertisement closed.
  bool entireVideoWatched = false;
  // The current activity, cached on the first lookup that finds one.
  eng::jni::JavaObject mAndroidCurrentActivity;
  // The player's country code. GetCountry() asks Java but does not take the answer.
  std::string Country = "us";

  void awake() override;
  void update() override;

  // The cached activity; looked up (and cached) when none is cached yet. Null off the phone.
  const eng::jni::JavaObject& AndroidCurrentActivity();

  // Named calls. Without an activity they do nothing; a failure on the Java side reaches the
  // caller as eng::jni::JavaError.
  void SendScord(std::int32_t secrod);
  void GetScord();
  void Rate();
  void LoginGameCenter();
  void GetWeekScord();
  void ShowWindowAds(std::int32_t x, std::int32_t y);
  void CloseWindoAds();
  void GetCountry();

  // False without an activity and on any failure.
  bool isInterstitialAdLoaded();

  // Guarded calls: every failure is swallowed without a log.
  void callJava(std::string_view funcName);
  // T is bool, jint, jlong, std::string or eng::jni::JavaObject; the default T on any failure.
  template <class T>
  T callJavaAndReturn(std::string_view funcName);

  // Answered here, without Java.
  bool isRewardVideoAdLoaded() const { return true; }
  // Runs the callback at once, if given, with the current `entireVideoWatched`.
  void showRewardedVideo(const std::function<void(bool)>& onRewardVideoWatched);
  // Runs the callback at once, if given; nothing is shown.
  void showInterstitialAd(const std::function<void()>& onAdClosed);

  // The Java side's answers, called by name on this component's object.
  void javaCallOnReward();
  void javaCallOnAdClosed();

  static void reflect(eng::TypeBuilder<GameCallAndroid>& t);
};

template <class T>
T GameCallAndroid::callJavaAndReturn(std::string_view funcName) {
  static_assert(std::is_default_constructible_v<T>);
  try {
    const eng::jni::JavaObject& activity = AndroidCurrentActivity();
    if (!activity) return T{};
    return activity.call<T>(funcName);
  } catch (...) {
    return T{};
  }
}
