package com.wheelshot.game;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/**
 * A target for the bridge tests: every method records its call in the {@link CallJournal}, and
 * every string, array and object that crosses the bridge is watched through a weak reference, so a
 * test can see whether the native side still holds any of them.
 */
public class BridgeProbe {
  public static BridgeProbe instance;
  public static String label = "probe label";

  private static final List<WeakReference<Object>> watched = new ArrayList<>();

  public BridgeProbe() {
    instance = this;
  }

  public BridgeProbe(String name) {
    CallJournal.record("<init>", name);
  }

  public void takeNothing() {
    CallJournal.record("takeNothing");
  }

  public void takeInt(int value) {
    CallJournal.record("takeInt", value);
  }

  public void takeLong(long value) {
    CallJournal.record("takeLong", value);
  }

  public void takeLongs(long[] values) {
    watch(values);
    CallJournal.record("takeLongs", values);
  }

  public void takeString(String value) {
    watch(value);
    CallJournal.record("takeString", value);
  }

  public void takeObject(Object value) {
    CallJournal.record("takeObject", value);
  }

  public void takeAll(int a, long b, long[] c, String d, boolean e) {
    CallJournal.record("takeAll", a, b, c, d, e);
  }

  public boolean isPositive(int value) {
    CallJournal.record("isPositive", value);
    return value > 0;
  }

  public int sum(long[] values) {
    long total = 0;
    for (long v : values) total += v;
    return (int) total;
  }

  public long twice(long value) {
    return 2 * value;
  }

  /** A fresh object each time, watched so a test can see it is released. */
  public Object make(String name) {
    Object made =
        new Object() {
          @Override
          public String toString() {
            return name;
          }
        };
    watch(made);
    return made;
  }

  public String echo(String value) {
    return value;
  }

  public String codeUnits(String value) {
    StringBuilder units = new StringBuilder();
    for (int i = 0; i < value.length(); ++i) {
      if (i > 0) units.append(' ');
      units.append(Integer.toHexString(value.charAt(i)));
    }
    return units.toString();
  }

  public Object nothing() {
    return null;
  }

  public void fail(String message) {
    throw new IllegalStateException(message);
  }

  public boolean failBool() {
    throw new UnsupportedOperationException("no answer");
  }

  public static String describe(int value) {
    return "static " + value;
  }

  /** How many watched objects are still reachable after a full collection. */
  public static int stillReachable() {
    for (int round = 0; round < 3; ++round) {
      System.gc();
    }
    int alive = 0;
    synchronized (watched) {
      for (WeakReference<Object> ref : watched) {
        if (ref.get() != null) ++alive;
      }
      watched.removeIf(ref -> ref.get() == null);
    }
    return alive;
  }

  private static void watch(Object value) {
    synchronized (watched) {
      watched.add(new WeakReference<>(value));
    }
  }
}
