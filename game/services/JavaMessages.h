#pragma once

#include <cstddef>
#include <string>

// Messages from the app's Java side to named scene objects: "call operation `methodName` on the
// components of the object named `objectName`". This is how the Java side answers the game
// (GameActivity.sendMessageToGame in android/), for instance when a rewarded video has earned its
// reward.
//
// Threads: Java sends from whichever thread its SDK calls back on (the UI thread on the phone),
// never the game's main thread in general, while components may only be touched on the main
// thread. So post() only queues, under a lock, and deliverPending() runs the queue on the main
// thread; the game's bridge component does that once per frame, so a message runs at the next
// tick after it arrived, in the order messages arrived.
class JavaMessages {
 public:
  JavaMessages() = delete;

  // Any thread. Also the body of the native method GameActivity.nativeSendMessage.
  static void post(std::string objectName, std::string methodName);

  // Main thread only. Runs every queued message: the operation is called on each component of
  // each active object of that name whose type offers it (a failure is logged by the engine and
  // the next message still runs); a message nobody takes is logged as a warning.
  static void deliverPending();

  static std::size_t pendingCount();

  // Binds GameActivity.nativeSendMessage to post(), once per process; until then a message from
  // Java fails on the Java side with UnsatisfiedLinkError. Returns whether the method is bound.
  // Without Java in the process there is nothing to bind and nothing can send: false, silently.
  static bool bindNativeMethods();
};
