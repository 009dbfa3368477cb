package com.wheelshot.game;

import java.util.ArrayList;
import java.util.List;

/**
 * The game's activity as the native side sees it.
 *
 * <p>For now this is a plain class, so that the desktop JVM tests can load it: it publishes itself
 * in {@link #currentActivity} when it is made, as the Android activity will in onCreate, and it
 * answers getSystemService("vibrator") with a vibrator that records what it is asked to do. When
 * the Android build arrives, this class extends SDL's activity, getSystemService is the platform's
 * own and the activity is made with the real {@link GameServices}; the native side keeps calling
 * the same methods by the same names.
 *
 * <p>The game calls the leaderboard, rating and advertising methods below on the current activity
 * by name, with int arguments only; they hand the work to the services. The services answer the
 * game through {@link #sendMessageToGame}, which the native side binds when its bridge component
 * starts.
 */
public class GameActivity {
  /** Read by the native side; the latest activity made. */
  public static GameActivity currentActivity;

  /** The scene object that carries the game's bridge; the answers below are addressed to it. */
  public static final String BRIDGE_OBJECT = "GameCallAndroid";

  /** Answer: a rewarded video was watched far enough to earn its reward. */
  public static final String ON_REWARD = "javaCallOnReward";

  /** Answer: the advertisement on screen was closed. */
  public static final String ON_AD_CLOSED = "javaCallOnAdClosed";

  private static final List<String> serviceRequests = new ArrayList<>();

  private final RecordingVibrator vibrator = new RecordingVibrator();
  private final GameServices services;

  public GameActivity() {
    this(new RecordingGameServices());
  }

  public GameActivity(GameServices services) {
    this.services = services;
    currentActivity = this;
  }

  /** Publishes this activity again, as onResume would after another one took its place. */
  public void makeCurrent() {
    currentActivity = this;
  }

  /** Leaves the game without an activity, as before onCreate. */
  public static void forgetCurrentActivity() {
    currentActivity = null;
  }

  public Object getSystemService(String name) {
    synchronized (serviceRequests) {
      serviceRequests.add(name);
    }
    return "vibrator".equals(name) ? vibrator : null;
  }

  /** Every service name asked for since the process started, oldest first, one per line. */
  public static String serviceRequests() {
    synchronized (serviceRequests) {
      return String.join("\n", serviceRequests);
    }
  }

  // ---- called by the game's bridge component ----

  /** A new best score for the leaderboard. */
  public void SendScord(int score) {
    services.SendScord(score);
  }

  public void Login() {
    services.Login();
  }

  /** Opens the leaderboard. */
  public void GetScord() {
    services.GetScord();
  }

  public void GetWeekScord() {
    services.GetWeekScord();
  }

  /** Opens the store's rating page. */
  public void rate() {
    services.rate();
  }

  /** The player's country code; the game asks but keeps its own. */
  public String getCountry() {
    return services.getCountry();
  }

  /** Shows the small video window at (x, y). */
  public void LoadFloatVideo(int x, int y) {
    services.LoadFloatVideo(x, y);
  }

  public void RemoveWindowADs() {
    services.RemoveWindowADs();
  }

  public boolean gameCallIsInterstitialAdLoaded() {
    return services.gameCallIsInterstitialAdLoaded();
  }

  // ---- called by the game's second advertising bridge ----

  public void showInterstitialAd() {
    services.showInterstitialAd();
  }

  public boolean canInterstitialShown() {
    return services.canInterstitialShown();
  }

  public void showRewardAd() {
    services.showRewardAd();
  }

  public boolean isRewardLoaded() {
    return services.isRewardLoaded();
  }

  public void showFloatingVideo(int width, int height) {
    services.showFloatingVideo(width, height);
  }

  public void closeFloatingVideo() {
    services.closeFloatingVideo();
  }

  // ---- answers to the game ----

  /**
   * Calls the operation {@code methodName} of the components on the scene object named {@code
   * objectName}. Safe from any thread: the native side queues the message and runs it on the
   * game's main thread at its next frame. Until the game's bridge has started there is nobody to
   * hear it, and the message is dropped rather than thrown at the caller's thread (an SDK's
   * callback would otherwise take the app down).
   */
  public static void sendMessageToGame(String objectName, String methodName) {
    try {
      nativeSendMessage(objectName, methodName);
    } catch (UnsatisfiedLinkError notYetBound) {
      System.out.println(
          "message " + methodName + " for " + objectName + " dropped: the game is not ready");
    }
  }

  private static native void nativeSendMessage(String objectName, String methodName);
}
