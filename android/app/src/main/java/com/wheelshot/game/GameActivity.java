package com.wheelshot.game;

import java.util.ArrayList;
import java.util.List;

/**
 * The game's activity as the native side sees it.
 *
 * <p>For now this is a plain class, so that the desktop JVM tests can load it: it publishes itself
 * in {@link #currentActivity} when it is made, as the Android activity will in onCreate, and it
 * answers getSystemService("vibrator") with a vibrator that records what it is asked to do. When
 * the Android build arrives, this class extends SDL's activity and getSystemService is the
 * platform's own; the native side keeps calling the same methods by the same names.
 */
public class GameActivity {
  /** Read by the native side; the latest activity made. */
  public static GameActivity currentActivity;

  private static final List<String> serviceRequests = new ArrayList<>();

  private final RecordingVibrator vibrator = new RecordingVibrator();

  public GameActivity() {
    currentActivity = this;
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
}
