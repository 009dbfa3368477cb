/*
 * Checks the JNI wrapper classes JavaClass and JavaObject against a Java probe that records what
 * it receives. The C++ argument and result types of a call decide which Java signature is looked
 * up, and the tests cover that mapping, text conversion, failures, references and threads. A Java
 * exception or a failed lookup has to surface as JavaError with nothing left pending in the VM,
 * after which the same objects go on working. The journal is emptied in set-up, so comparisons
 * start clean.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "JvmTestSupport.h"
#include "engine/jni/Activity.h"
#include "engine/jni/JavaObject.h"

namespace {

using eng::jni::JavaClass;
using eng::jni::JavaError;
using eng::jni::JavaObject;

constexpr const char* kProbeClass = "com/wheelshot/game/BridgeProbe";

class JavaBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = jvm_test::startJvm();
    ASSERT_NE(env_, nullptr);
    probeClass_ = JavaClass::find(kProbeClass);
    probe_ = probeClass_.newObject();
    ASSERT_TRUE(probe_);
    jvm_test::takeJournal();
  }

  // Every failure must leave the VM without a pending exception, or the next JNI call is illegal.
  void expectNoPendingException() { EXPECT_FALSE(env_->ExceptionCheck()); }

  // A JNIEnv belongs to one thread, so this one serves only the thread that runs the test.
  JNIEnv* env_ = nullptr;
  JavaClass probeClass_;
  JavaObject probe_;
};

TEST_F(JavaBridgeTest, EachArgumentKindReachesJavaAsItsJavaType) {
  // 1LL << 40 is 1099511627776, too big for 32 bits, so an element cut to an int would be noticed.
  const std::vector<jlong> longs = {1, -2, 1LL << 40};
  // The view of its first four characters has no terminator after "Last"; code that relied on one
  // would send the whole text.
  const std::string text = "Last time Scord";
  // The C++ type picks the Java type: int goes to int, jlong to long, a vector or span of jlong to
  // long[], and character data to String. The journal text proves both the method chosen and the
  // value received.
  const struct {
    std::function<void()> call;
    std::string journal;
  } cases[] = {
      {[&] { probe_.call("takeNothing"); }, "takeNothing()"},
      {[&] { probe_.call("takeInt", -5); }, "takeInt(-5)"},
      {[&] { probe_.call("takeInt", jint{INT_MIN}); }, "takeInt(-2147483648)"},
      {[&] { probe_.call("takeLong", jlong{300}); }, "takeLong(300)"},
      {[&] { probe_.call("takeLong", jlong{LLONG_MIN}); }, "takeLong(-9223372036854775808)"},
      {[&] { probe_.call("takeLongs", longs); }, "takeLongs([1, -2, 1099511627776])"},
      {[&] { probe_.call("takeLongs", std::span<const jlong>(longs).first(1)); }, "takeLongs([1])"},
      {[&] { probe_.call("takeLongs", std::vector<jlong>{}); }, "takeLongs([])"},
      {[&] { probe_.call("takeString", "vibrator"); }, "takeString(\"vibrator\")"},
      {[&] { probe_.call("takeString", text); }, "takeString(\"Last time Scord\")"},
      {[&] { probe_.call("takeString", std::string_view(text).substr(0, 4)); },
       "takeString(\"Last\")"},
      {[&] { probe_.call("takeString", ""); }, "takeString(\"\")"},
      {[&] { probe_.call("takeString", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xAF"); },
       "takeString(\"\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xAF\")"},
      {[&] { probe_.call("takeObject", probe_.call<JavaObject>("make", "made")); },
       "takeObject(made)"},
      {[&] { probe_.call("takeAll", 1, jlong{2}, std::vector<jlong>{3}, "four", true); },
       "takeAll(1, 2, [3], \"four\", true)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.journal);
    c.call();
    EXPECT_EQ(jvm_test::takeJournal(), c.journal);
  }
}

TEST_F(JavaBridgeTest, EachResultKindComesBack) {
  EXPECT_TRUE(probe_.call<bool>("isPositive", 3));
  EXPECT_FALSE(probe_.call<bool>("isPositive", -3));
  EXPECT_EQ(probe_.call<jint>("sum", std::vector<jlong>{1, 2, 39}), 42);
  // Both numbers need more than 32 bits, so a result fetched as an int could not match.
  EXPECT_EQ(probe_.call<jlong>("twice", jlong{1LL << 40}), 1LL << 41);

  JavaObject made = probe_.call<JavaObject>("make", "a made object");
  ASSERT_TRUE(made);
  EXPECT_EQ(made.toString(), "a made object");
  JavaObject copy = made;
  // sameAs compares identity in Java, not text: a copied handle still refers to the same object.
  EXPECT_TRUE(copy.sameAs(made));
  EXPECT_FALSE(made.sameAs(probe_));
  EXPECT_FALSE(probe_.call<JavaObject>("nothing"));
  // Two empty handles count as the same, since both stand for Java's null.
  EXPECT_TRUE(probe_.call<JavaObject>("nothing").sameAs(JavaObject()));
  // A method declared to return String is reached through callObject with its class.
  EXPECT_EQ(probe_.callObject("java/lang/String", "echo", "as object").toString(), "as object");
}

// The samples hold sequences of one to four UTF-8 bytes and an embedded nul, which needs the
// explicit length of 10 to survive in the std::string. As a worked case for the surrogate pair,
// U+1F3AF minus 0x10000 is 0xF3AF; its upper bits 0x3C give d83c and its lower ten bits 0x3AF give
// dfaf.
TEST_F(JavaBridgeTest, TextCrossesInBothDirectionsAsUnicode) {
  const std::string samples[] = {"plain",
                                 "",
                                 "\xC3\xA9t\xC3\xA9",
                                 "\xE2\x88\x9E",
                                 "\xF0\x9F\x8E\xAF target",
                                 std::string("nul\0inside", 10)};
  for (const auto& sample : samples) {
    EXPECT_EQ(probe_.call<std::string>("echo", sample), sample);
  }
  // Outside the BMP a character is a surrogate pair in Java, not JNI's modified UTF-8.
  EXPECT_EQ(probe_.call<std::string>("codeUnits", "\xF0\x9F\x8E\xAF"), "d83c dfaf");
  // Malformed UTF-8 becomes U+FFFD rather than failing or corrupting the string.
  EXPECT_EQ(probe_.call<std::string>("codeUnits",
                                     "a\xFF"
                                     "b\xC3"),
            "61 fffd 62 fffd");
  // Each of the two bytes is replaced on its own; the pair is not decoded to the slash it stands
  // for.
  EXPECT_EQ(probe_.call<std::string>("codeUnits", "\xC0\xAF"), "fffd fffd");  // overlong '/'
}

TEST_F(JavaBridgeTest, StaticFieldsMethodsAndConstructorsOfAClass) {
  // The static field refers to the very object created in set-up, not to an equal one.
  EXPECT_TRUE(probeClass_.staticObjectField("instance", kProbeClass).sameAs(probe_));
  EXPECT_EQ(probeClass_.staticObjectField("label", "java/lang/String").toString(), "probe label");
  EXPECT_EQ(probeClass_.callStatic<std::string>("describe", 7), "static 7");

  // Dots are accepted as well as the slashes JNI itself uses in class names.
  JavaClass dotted = JavaClass::find("com.wheelshot.game.BridgeProbe");
  JavaObject named = dotted.newObject("named");
  EXPECT_TRUE(named);
  EXPECT_EQ(jvm_test::takeJournal(), "<init>(\"named\")");
}

TEST_F(JavaBridgeTest, AJavaExceptionBecomesAJavaErrorAndIsCleared) {
  try {
    probe_.call("fail", "the game asked too much");
    // Reached only if the call returns normally; without it a lost exception would let the test
    // pass.
    FAIL() << "no JavaError";
  } catch (const JavaError& error) {
    std::string what = error.what();
    EXPECT_NE(what.find("java.lang.IllegalStateException: the game asked too much"),
              std::string::npos)
        << what;
    // The message also names the method with its JNI signature: one String in, void out.
    EXPECT_NE(what.find("BridgeProbe.fail(Ljava/lang/String;)V"), std::string::npos) << what;
  }
  expectNoPendingException();
  EXPECT_THROW(probe_.call<bool>("failBool"), JavaError);
  expectNoPendingException();
  // The bridge goes on working afterwards.
  probe_.call("takeInt", 1);
  EXPECT_EQ(jvm_test::takeJournal(), "takeInt(1)");
}

TEST_F(JavaBridgeTest, WhatJavaDoesNotHaveBecomesAJavaError) {
  // JNI finds a method by its exact signature and does none of the conversions a Java compiler
  // would, so even an int for a long parameter fails. Static and instance members are looked up
  // separately too.
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"missing method", [&] { probe_.call("noSuchMethod"); }},
      {"int where Java takes long", [&] { probe_.call("takeLong", 5); }},
      {"long where Java takes int", [&] { probe_.call("takeInt", jlong{5}); }},
      {"bool result of a void method", [&] { probe_.call<bool>("takeNothing"); }},
      {"static method called on an instance", [&] { probe_.call<std::string>("describe", 1); }},
      {"instance method called statically", [&] { probeClass_.callStatic("takeNothing"); }},
      {"missing class", [&] { JavaClass::find("com/wheelshot/game/NoSuchClass"); }},
      {"missing static field",
       [&] { probeClass_.staticObjectField("nothing", "java/lang/Object"); }},
      {"static field of another type",
       [&] { probeClass_.staticObjectField("label", "java/lang/Integer"); }},
      {"missing constructor", [&] { probeClass_.newObject(1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(c.call(), JavaError);
    expectNoPendingException();
  }
  probe_.call("takeInt", 2);
  EXPECT_EQ(jvm_test::takeJournal(), "takeInt(2)");
}

TEST_F(JavaBridgeTest, ManyCallsLeaveNoJavaReferenceBehind) {
  const std::vector<jlong> pattern = {0, 100, 50, 100};
  // Native code has room for a limited number of local references, and these calls never return to
  // Java to free them. Ten thousand rounds would make a leak of even one per call show.
  for (int i = 0; i < 10000; ++i) {
    probe_.call("takeString", "vibrator");
    probe_.call("takeLongs", pattern);
    JavaObject made = probe_.call<JavaObject>("make", "short-lived");
    ASSERT_TRUE(made);
    EXPECT_EQ(probe_.call<std::string>("echo", "x"), "x");
    // Keeps the journal from growing through all the rounds.
    if (i % 1000 == 0) jvm_test::takeJournal();
  }
  jvm_test::takeJournal();
  // The probe counts objects from make that are still alive. The handle goes out of scope at the
  // end of a round, so none may remain.
  EXPECT_EQ(probeClass_.callStatic<jint>("stillReachable"), 0);

  // The check above can see a reference that is still held.
  JavaObject kept = probe_.call<JavaObject>("make", "kept");
  EXPECT_EQ(probeClass_.callStatic<jint>("stillReachable"), 1);
  // Assigning an empty handle releases the old reference, and the count falls back from 1 to 0.
  kept = JavaObject();
  EXPECT_EQ(probeClass_.callStatic<jint>("stillReachable"), 0);
}

TEST_F(JavaBridgeTest, CallsWorkFromAnotherThread) {
  std::string answer;
  // The new thread has no JNIEnv of its own yet, so the bridge has to attach it to the VM; probe_
  // was made on the test's thread and must work here as well.
  std::thread worker([&] {
    probe_.call("takeInt", 9);
    answer = probe_.call<std::string>("echo", "from a worker");
  });
  // The answer is written by the worker without a lock, so it may be read only after the join.
  worker.join();
  EXPECT_EQ(answer, "from a worker");
  EXPECT_EQ(jvm_test::takeJournal(), "takeInt(9)");
}

TEST_F(JavaBridgeTest, CurrentActivityIsThePlayerClassFieldUnlessOneIsInstalled) {
  JavaObject activity = jvm_test::standInActivity();
  EXPECT_TRUE(eng::jni::playerClass());
  EXPECT_TRUE(eng::jni::currentActivity().sameAs(activity));

  // An installed object takes precedence over the player class's field. It need not be an activity
  // for this check, since only identity is compared.
  eng::jni::setCurrentActivity(probe_);
  EXPECT_TRUE(eng::jni::currentActivity().sameAs(probe_));
  // An empty object removes the installed one. Leaving the probe in place would hand it to later
  // tests as their activity.
  eng::jni::setCurrentActivity({});
  EXPECT_TRUE(eng::jni::currentActivity().sameAs(activity));
}

}  // namespace
