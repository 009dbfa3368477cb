package com.wheelshot.game;

import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/**
 * Stands in for the leaderboard and the advertising SDK off the phone. Every call is recorded in
 * the {@link CallJournal}; the queries answer what a test set with {@link #answer} (false until
 * then, "" for the country), and {@link #failNextCall} makes one call throw, to show how the game
 * copes with a failing Java side.
 *
 * <p>{@link #watchRewardedVideo} and {@link #closeAd} play the SDK's side of an advertisement: they
 * answer the game from a thread of their own, as the SDK does from the UI thread on the phone.
 */
public class RecordingGameServices implements GameServices {
  private static final Map<String, Boolean> answers = new HashMap<>();
  private static final Set<String> failing = new HashSet<>();
  private static volatile String country = "";

  /** What the boolean query {@code method} answers from now on. */
  public static void answer(String method, boolean value) {
    synchronized (answers) {
      answers.put(method, value);
    }
  }

  /** What getCountry() answers from now on. */
  public static void answerCountry(String value) {
    country = value;
  }

  /** Makes the next call of {@code method} throw instead of doing its work. */
  public static void failNextCall(String method) {
    synchronized (failing) {
      failing.add(method);
    }
  }

  /** Forgets every answer and armed failure. */
  public static void reset() {
    synchronized (answers) {
      answers.clear();
    }
    synchronized (failing) {
      failing.clear();
    }
    country = "";
  }

  /**
   * Plays a rewarded video to its end: the reward is reported to the game's bridge object and,
   * when {@code closeAfterwards}, the closing of the advertisement after it. Returns once both
   * messages were handed to the native side, which runs them at its next frame.
   */
  public static void watchRewardedVideo(boolean closeAfterwards) throws InterruptedException {
    fromUiThread(
        () -> {
          GameActivity.sendMessageToGame(GameActivity.BRIDGE_OBJECT, GameActivity.ON_REWARD);
          if (closeAfterwards) {
            GameActivity.sendMessageToGame(GameActivity.BRIDGE_OBJECT, GameActivity.ON_AD_CLOSED);
          }
        });
  }

  /** Reports an advertisement closed by the player. */
  public static void closeAd() throws InterruptedException {
    fromUiThread(
        () -> GameActivity.sendMessageToGame(GameActivity.BRIDGE_OBJECT, GameActivity.ON_AD_CLOSED));
  }

  @Override
  public void SendScord(int score) {
    record("SendScord", score);
  }

  @Override
  public void Login() {
    record("Login");
  }

  @Override
  public void GetScord() {
    record("GetScord");
  }

  @Override
  public void GetWeekScord() {
    record("GetWeekScord");
  }

  @Override
  public void rate() {
    record("rate");
  }

  @Override
  public String getCountry() {
    record("getCountry");
    return country;
  }

  @Override
  public void LoadFloatVideo(int x, int y) {
    record("LoadFloatVideo", x, y);
  }

  @Override
  public void RemoveWindowADs() {
    record("RemoveWindowADs");
  }

  @Override
  public boolean gameCallIsInterstitialAdLoaded() {
    return query("gameCallIsInterstitialAdLoaded");
  }

  @Override
  public void showInterstitialAd() {
    record("showInterstitialAd");
  }

  @Override
  public boolean canInterstitialShown() {
    return query("canInterstitialShown");
  }

  @Override
  public void showRewardAd() {
    record("showRewardAd");
  }

  @Override
  public boolean isRewardLoaded() {
    return query("isRewardLoaded");
  }

  @Override
  public void showFloatingVideo(int width, int height) {
    record("showFloatingVideo", width, height);
  }

  @Override
  public void closeFloatingVideo() {
    record("closeFloatingVideo");
  }

  private static boolean query(String method) {
    record(method);
    synchronized (answers) {
      return answers.getOrDefault(method, false);
    }
  }

  private static void record(String method, Object... args) {
    boolean fail;
    synchronized (failing) {
      fail = failing.remove(method);
    }
    if (fail) throw new IllegalStateException(method + " unavailable");
    CallJournal.record(method, args);
  }

  /**
   * Runs {@code work} on a new thread and waits for it; a failure there (an unbound native method
   * included) is thrown here.
   */
  private static void fromUiThread(Runnable work) throws InterruptedException {
    Throwable[] failure = new Throwable[1];
    Thread ui =
        new Thread(
            () -> {
              try {
                work.run();
              } catch (RuntimeException | Error e) {
                failure[0] = e;
              }
            },
            "stand-in UI thread");
    ui.start();
    ui.join();
    if (failure[0] instanceof RuntimeException) throw (RuntimeException) failure[0];
    if (failure[0] instanceof Error) throw (Error) failure[0];
  }
}
