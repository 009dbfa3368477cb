#include "game/services/GameCallAndroid.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/jni/Activity.h"
#include "engine/jni/JavaVm.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GameStartEvent.h"
#include "game/services/JavaMessages.h"

void GameCallAndroid::awake() {
  GameCallAndroid* live = instance.get();
  if (live && live != this && !live->gameObject().isDestroyQueued()) {
    // Only the component goes: the object may carry other things of its scene.
    eng::engine().destroy(this);
    return;
  }
  instance = this;
  eng::engine().setDontDestroyOnLoad(&gameObject());
  // The engine's log has no off switch, so there is no log output to turn on here. What the
  // bridge needs instead is a way for Java to answer it: the native method Java sends through.
  JavaMessages::bindNativeMethods();
}

void GameCallAndroid::update() {
  // Only the registered bridge gets this far (a copy removes itself in awake), so Java's
  // answers are delivered once per frame.
  if (instance.get() == this) JavaMessages::deliverPending();
}

const eng::jni::JavaObject& GameCallAndroid::AndroidCurrentActivity() {
  if (mAndroidCurrentActivity) return mAndroidCurrentActivity;
  // "Not on Android" is a process without Java: no VM, so no activity to ask.
  if (eng::jni::env() == nullptr) return mAndroidCurrentActivity;
  // The engine's player class publishes the activity in its static field "currentActivity";
  // the lookup reads it (an activity a test installed comes first). Not found: null, and the
  // next call looks again.
  mAndroidCurrentActivity = eng::jni::currentActivity();
  return mAndroidCurrentActivity;
}

void GameCallAndroid::SendScord(std::int32_t secrod) {
  const eng::jni::JavaObject& activity = AndroidCurrentActivity();
  if (!activity) return;
  activity.call(JAVA_METHOD_NAME_SECOND_SECORD, jint{secrod});
}

void GameCallAndroid::GetScord() {
  const eng::jni::JavaObject& activity = AndroidCurrentActivity();
  if (!activity) return;
  activity.call(JAVA_METHOD_NAME_GET_SECORD);
}

void GameCallAndroid::Rate() {
  const eng::jni::JavaObject& activity = AndroidCurrentActivity();
  if (!activity) return;
  activity.call(JAVA_METHOD_NAME_GET_WEEK_RATE);
}

void GameCallAndroid::LoginGameCenter() {
  const eng::jni::JavaObject& activity = AndroidCurrentActivity();
  if (!activity) return;
  activity.call(JAVA_METHOD_NAME_LOGIN);
}

void GameCallAndroid::GetWeekScord() {
  const eng::jni::JavaObject& activity = AndroidCurrentActivity();
  if (!activity) return;
  activity.call(JAVA_METHOD_NAME_GET_WEEK_SECORD);
}

void GameCallAndroid::ShowWindowAds(std::int32_t x, std::int32_t y) {
  const eng::jni::JavaObject& activity = AndroidCurrentActivity();
  if (!activity) return;
  activity.call(JAVA_METHOD_NAME_SHOW_WINDOW_AD, jint{x}, jint{y});
}

void GameCallAndroid::CloseWindoAds() {
  const eng::jni::JavaObject& activity = AndroidCurrentActivity();
  if (!activity) return;
  activity.call(JAVA_METHOD_NAME_CLOSE_WINDOW_AD);
}

void GameCallAndroid::GetCountry() {
  const eng::jni::JavaObject& activity = AndroidCurrentActivity();
  if (!activity) return;
  // Java answers with a String, which the game does not take: Country stays as it is.
  activity.call<std::string>(JAVA_METHOD_NAME_GETCOUNTRY);
}

bool GameCallAndroid::isInterstitialAdLoaded() {
  return callJavaAndReturn<bool>(JAVA_METHOD_NAME_IS_INTERSTITIAL_AD_LOADED);
}

void GameCallAndroid::callJava(std::string_view funcName) {
  try {
    const eng::jni::JavaObject& activity = AndroidCurrentActivity();
    if (!activity) return;
    activity.call(funcName);
  } catch (...) {
    // Best effort by design: a missing or failing Java method is not the game's concern.
  }
}

void GameCallAndroid::showRewardedVideo(const std::function<void(bool)>& onRewardVideoWatched) {
  if (onRewardVideoWatched) onRewardVideoWatched(entireVideoWatched);
}

void GameCallAndroid::showInterstitialAd(const std::function<void()>& onAdClosed) {
  if (onAdClosed) onAdClosed();
}

void GameCallAndroid::javaCallOnReward() {
  eng::Log::info("javaCallOnReward");
  entireVideoWatched = true;
}

void GameCallAndroid::javaCallOnAdClosed() {
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
  entireVideoWatched = false;
}

void GameCallAndroid::reflect(eng::TypeBuilder<GameCallAndroid>& t) {
  t.field("entireVideoWatched", &GameCallAndroid::entireVideoWatched)
      .field("Country", &GameCallAndroid::Country)
      .op("javaCallOnReward", &GameCallAndroid::javaCallOnReward)
      .op("javaCallOnAdClosed", &GameCallAndroid::javaCallOnAdClosed)
      .op("GetScord", &GameCallAndroid::GetScord)
      .op("Rate", &GameCallAndroid::Rate)
      .op("LoginGameCenter", &GameCallAndroid::LoginGameCenter)
      .op("GetWeekScord", &GameCallAndroid::GetWeekScord)
      .op("CloseWindoAds", &GameCallAndroid::CloseWindoAds)
      .op("GetCountry", &GameCallAndroid::GetCountry);
}
