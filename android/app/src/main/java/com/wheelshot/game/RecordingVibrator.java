package com.wheelshot.game;

/**
 * Stands in for the platform's vibrator service off the phone: the same four methods the game
 * calls on android.os.Vibrator, each recorded in the {@link CallJournal}.
 */
public class RecordingVibrator {
  private static volatile boolean failNextCall = false;

  /** Makes the next call throw instead of vibrating, to show failures reach the game. */
  public static void failNextCall() {
    failNextCall = true;
  }

  public void vibrate() {
    record("vibrate");
  }

  public void vibrate(long milliseconds) {
    record("vibrate", milliseconds);
  }

  public void vibrate(long[] pattern, int repeat) {
    record("vibrate", pattern, repeat);
  }

  public void cancel() {
    record("cancel");
  }

  private static void record(String method, Object... args) {
    if (failNextCall) {
      failNextCall = false;
      throw new IllegalStateException("vibrator unavailable");
    }
    CallJournal.record(method, args);
  }
}
