package com.wheelshot.game;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * What the native side asked of the Java stand-ins, one line per call in the form
 * {@code name(arg, arg)}: strings quoted, arrays as {@code [1, 2]}, null as {@code null}.
 */
public final class CallJournal {
  private static final List<String> calls = new ArrayList<>();

  private CallJournal() {}

  public static void record(String method, Object... args) {
    StringBuilder line = new StringBuilder(method).append('(');
    for (int i = 0; i < args.length; ++i) {
      if (i > 0) line.append(", ");
      line.append(describe(args[i]));
    }
    line.append(')');
    synchronized (calls) {
      calls.add(line.toString());
    }
  }

  /**
   * The calls recorded since the last take, oldest first, one per line; the journal is empty
   * afterwards.
   */
  public static String take() {
    synchronized (calls) {
      String taken = String.join("\n", calls);
      calls.clear();
      return taken;
    }
  }

  private static String describe(Object value) {
    if (value == null) return "null";
    if (value instanceof String) return "\"" + value + "\"";
    if (value instanceof long[]) return Arrays.toString((long[]) value);
    return String.valueOf(value);
  }
}
