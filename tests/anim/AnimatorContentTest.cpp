#include "AnimTestSupport.h"
#include "engine/anim/AnimationSystem.h"

using animtest::AnimatorTest;

namespace {

struct BadController {
  const char* why;
  const char* json;
  const char* message;  // a fragment the error must contain
};

void PrintTo(const BadController& c, std::ostream* os) {
  *os << c.why;
}

class AnimatorContentTest : public AnimatorTest,
                            public ::testing::WithParamInterface<BadController> {};

TEST_P(AnimatorContentTest, BadControllersAreContentErrorsThatSayWhere) {
  const BadController& bad = GetParam();
  try {
    eng::AnimatorController::parse(eng::Json::parse(bad.json), "Animators/Bad", engine.resources());
    FAIL() << bad.why << ": no error";
  } catch (const eng::ContentError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Animators/Bad")) << bad.why;
    EXPECT_THAT(e.what(), ::testing::HasSubstr(bad.message)) << bad.why;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorContentTest,
    ::testing::Values(
        BadController{"no states", R"({"states": []})", "\"states\""},
        BadController{"unknown key", R"({"states": [{"name": "A", "loop": true}]})",
                      "unknown key \"loop\""},
        BadController{"two states of one name", R"({"states": [{"name": "A"}, {"name": "A"}]})",
                      "two states are called \"A\""},
        BadController{"transition to nowhere",
                      R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
                      "state \"A\": transition 0: unknown state \"B\""},
        BadController{"undeclared parameter",
                      R"({"states": [{"name": "A", "transitions": [
                        {"to": "A", "conditions": [{"parameter": "Go"}]}]}]})",
                      "unknown parameter \"Go\""},
        BadController{"transition that would always fire",
                      R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
                      "needs conditions or an exit time"},
        BadController{"unknown default state",
                      R"({"defaultState": "X", "states": [{"name": "A"}]})",
                      "unknown default state \"X\""},
        BadController{"unknown property",
                      R"({"states": [{"name": "A", "clip": {"tracks": [
                        {"path": "P", "property": "colour", "keys": [{"time": 0, "value": 1}]}]}}]})",
                      "track 0: unknown property \"colour\""},
        BadController{"keys out of order",
                      R"({"states": [{"name": "A", "clip": {"tracks": [
                        {"property": "rotation", "keys": [{"time": 1, "value": 0},
                                                          {"time": 0.5, "value": 1}]}]}}]})",
                      "key 1: keys must be in time order"},
        BadController{"value of the wrong size",
                      R"({"states": [{"name": "A", "clip": {"tracks": [
                        {"property": "position", "keys": [{"time": 0, "value": [1, 2, 3]}]}]}}]})",
                      "expected 2 numbers"},
        BadController{"clip shorter than its keys",
                      R"({"states": [{"name": "A", "clip": {"length": 0.5, "tracks": [
                        {"property": "rotation", "keys": [{"time": 1, "value": 0}]}]}}]})",
                      "shorter than its last key"},
        BadController{"two tracks of one property",
                      R"({"states": [{"name": "A", "clip": {"tracks": [
                        {"path": "P", "property": "active", "keys": [{"time": 0, "value": true}]},
                        {"path": "P", "property": "active", "keys": [{"time": 2, "value": false}]}
                      ]}}]})",
                      "track 1: \"active\" of \"P\" already has a track in this clip"},
        BadController{"event without operation",
                      R"({"states": [{"name": "A", "clip": {"events": [{"time": 0}]}}]})",
                      "event 0: \"operation\" is missing"},
        BadController{"event for an unknown component",
                      R"({"states": [{"name": "A", "clip": {"events": [
                        {"time": 0, "operation": "Go", "component": "Nope"}]}}]})",
                      "unknown component type \"Nope\""},
        BadController{"unknown behaviour",
                      R"({"states": [{"name": "A", "behaviours": [{"type": "Ghost"}]}]})",
                      "behaviour 0: unknown behaviour type \"Ghost\""},
        BadController{"unknown behaviour field",
                      R"({"states": [{"name": "A", "behaviours": [
                        {"type": "AnimTestJournal", "colour": 1}]}]})",
                      "colour"},
        BadController{"field on a behaviour without fields",
                      R"({"states": [{"name": "A", "behaviours": [
                        {"type": "AnimTestClearRequest", "x": 1}]}]})",
                      "has no fields"},
        BadController{"missing shared clip",
                      R"({"states": [{"name": "A", "clip": "Animations/Missing"}]})",
                      "Animations/Missing"}));

TEST_F(AnimatorTest, AMissingChildIsReportedAndTheRestOfTheClipPlays) {
  writeController("Partial", R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [
    {"path": "Panel/Gone", "property": "rotation", "keys": [{"time": 0, "value": 0},
                                                            {"time": 1, "value": 10}]},
    {"path": "Panel", "property": "rotation", "keys": [{"time": 0, "value": 0},
                                                       {"time": 1, "value": 10}]}]}}]})");
  eng::GameObject* hud = engine.createObject("Hud");
  eng::GameObject* panel = engine.createObject("Panel", &hud->transform());
  auto* a = hud->addComponent<eng::Animator>();
  a->setController("Animators/Partial");
  EXPECT_TRUE(log.contains(eng::LogLevel::Error,
                           "Animator on \"Hud\" (Animators/Partial): state "
                           "\"A\": no object at \"Panel/Gone\""));
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
  a->update(0.5f);
  EXPECT_NEAR(panel->transform().localRotation(), 5.0f, 1e-4f);

  // A child destroyed later simply stops being driven.
  engine.destroy(panel);
  engine.tick();
  a->update(0.25f);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
}

TEST_F(AnimatorTest, UnknownStatesAndParametersAreReportedNotObeyed) {
  writeController("One", R"({"parameters": {"Go": true}, "states": [{"name": "A"}]})");
  eng::Animator& a = makeAnimator("One");
  EXPECT_FALSE(a.play("Nowhere"));
  EXPECT_EQ(a.currentStateName(), "A");
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "no state \"Nowhere\""));

  a.setBool("Went", true);
  EXPECT_FALSE(a.getBool("Went"));
  a.setBool("Went", false);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1) << "reported once per name";
  EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "no parameter \"Went\""));
  EXPECT_TRUE(a.getBool("Go"));
}

TEST_F(AnimatorTest, AControllerThatCannotBeReadLeavesAnInertAnimator) {
  writeController("Broken", R"({"states": [{"name": "A", "speed": -1}]})");
  eng::GameObject* o = engine.createObject("Hud");
  auto* a = o->addComponent<eng::Animator>();
  EXPECT_THROW(a->setController("Animators/Missing"), eng::ContentError);

  // Set as a field, as a template does, the failure is logged once when it is first used.
  a->controller = "Animators/Broken";
  engine.runTicks(3);
  EXPECT_EQ(a->currentStateName(), "");
  EXPECT_FALSE(a->play("A"));
  EXPECT_EQ(a->controllerData(), nullptr);
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "\"speed\" must not be negative"));
  EXPECT_EQ(log.count(eng::LogLevel::Error), 2);  // the bind, then the refused play

  // A template naming the controller binds it when the object wakes.
  writeController("Fine", R"({"states": [{"name": "Only"}]})");
  eng::GameObject* built =
      engine.instantiateJson(eng::Json::parse(R"({"name": "Built", "components": [
        {"type": "Animator", "controller": "Animators/Fine", "speed": 2}]})"));
  auto* b = built->getComponent<eng::Animator>();
  EXPECT_EQ(b->currentStateName(), "Only");
  EXPECT_FLOAT_EQ(b->speed, 2.0f);
}

TEST_F(AnimatorTest, ControllersAreReadOnceAndShared) {
  writeController("Shared", R"({"states": [{"name": "A"}]})");
  eng::Animator& a = makeAnimator("Shared", "One");
  eng::Animator& b = makeAnimator("Shared", "Two");
  EXPECT_EQ(a.controllerData(), b.controllerData());
  auto* system = engine.system<eng::AnimationSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->controller("Animators/Shared").get(), a.controllerData());
}

}  // namespace
