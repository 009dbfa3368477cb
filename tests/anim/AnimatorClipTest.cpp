#include <glm/gtc/epsilon.hpp>

#include "AnimTestSupport.h"

using animtest::AnimatorTest;
using animtest::journal;
using animtest::Listener;
using ::testing::ElementsAre;

namespace {

// The HUD's panel: slides and grows in, its badge turns, its title shows half-way.
constexpr const char* kPanel = R"({
  "states": [
    {"name": "Show", "clip": {
      "length": 1,
      "tracks": [
        {"path": "Panel", "property": "position",
         "keys": [{"time": 0, "value": [0, -10]}, {"time": 0.5, "value": [0, 0]}]},
        {"path": "Panel", "property": "scale",
         "keys": [{"time": 0, "value": 0}, {"time": 1, "value": [2, 1]}]},
        {"path": "Panel/Badge", "property": "rotation",
         "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}, {"time": 1, "value": 0}]},
        {"path": "Panel/Title", "property": "active",
         "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
        {"property": "rotation", "keys": [{"time": 0, "value": 5}]}
      ]}},
    {"name": "Hide", "clip": {"tracks": [
      {"path": "Panel/Title", "property": "active", "keys": [{"time": 0, "value": false}]}]}}
  ]
})";

TEST_F(AnimatorTest, TracksDriveChildTransformsAndActiveFlags) {
  writeController("Panel", kPanel);
  eng::GameObject* hud = engine.createObject("Hud");
  eng::GameObject* panel = engine.createObject("Panel", &hud->transform());
  eng::GameObject* badge = engine.createObject("Badge", &panel->transform());
  eng::GameObject* title = engine.createObject("Title", &panel->transform());
  {
    glm::vec3 p = panel->transform().localPosition();
    p.z = 3.0f;
    panel->transform().setLocalPosition(p);
  }
  auto* a = hud->addComponent<eng::Animator>();
  a->setController("Animators/Panel");

  // The pose at time 0 is in place as soon as the state is entered.
  EXPECT_EQ(panel->transform().localPosition(), glm::vec3(0, -10, 3)) << "z is not animated";
  EXPECT_EQ(panel->transform().localScale(), glm::vec3(0, 0, 1));
  EXPECT_FALSE(title->activeSelf());
  EXPECT_FLOAT_EQ(hud->transform().localRotation(), 5.0f) << "an empty path is the object itself";

  a->update(0.25f);
  EXPECT_NEAR(panel->transform().localPosition().y, -5.0f, 1e-5f);
  EXPECT_NEAR(panel->transform().localScale().x, 0.5f, 1e-5f);
  EXPECT_NEAR(panel->transform().localScale().y, 0.25f, 1e-5f);
  EXPECT_NEAR(badge->transform().localRotation(), 45.0f, 1e-4f);
  EXPECT_FALSE(title->activeSelf()) << "flags step, they do not blend";

  a->update(0.25f);
  EXPECT_TRUE(title->activeSelf()) << "an inactive child is still found and switched on";
  EXPECT_NEAR(badge->transform().localRotation(), 90.0f, 1e-4f);

  a->update(0.4f);
  EXPECT_NEAR(panel->transform().localPosition().y, 0.0f, 1e-5f) << "the last key holds";
  EXPECT_NEAR(badge->transform().localRotation(), 18.0f, 1e-4f);

  a->update(5.0f);  // past the end of a clip that does not loop: the end pose stays
  EXPECT_NEAR(panel->transform().localScale().x, 2.0f, 1e-5f);
  EXPECT_NEAR(badge->transform().localRotation(), 0.0f, 1e-4f);

  // A property the next state does not animate keeps its value.
  a->play("Hide");
  EXPECT_FALSE(title->activeSelf());
  EXPECT_NEAR(panel->transform().localScale().x, 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, LoopingTracksWrapAround) {
  // A clip of its own file, as clips shared between controllers are.
  std::filesystem::create_directories(root / "Animations");
  std::ofstream(root / "Animations" / "Spin.json") << R"({"loop": true, "tracks": [
    {"path": "", "property": "rotation",
     "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 360}]}]})";
  writeController("Spin", R"({"states": [{"name": "Spin", "clip": "Animations/Spin"}]})");
  eng::Animator& a = makeAnimator("Spin");
  a.update(2.5f);
  EXPECT_NEAR(a.transform().localRotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(a.normalizedTime(), 1.25f, 1e-5f);
}

TEST_F(AnimatorTest, EventsFireOnceWhenTheClipPassesThem) {
  writeController("Events", R"({
    "states": [
      {"name": "Once", "clip": {"length": 0.5, "events": [
        {"time": 0.5, "operation": "Opened"}, {"time": 0, "operation": "Tick"}]}},
      {"name": "Loop", "clip": {"length": 0.25, "loop": true, "events": [
        {"time": 0.125, "operation": "Tick", "component": "AnimTestListener"}]}},
      {"name": "Idle"}
    ]
  })");
  eng::Animator& a = makeAnimator("Events");
  auto* listener = a.gameObject().getComponent<Listener>();

  engine.runTicks(240);  // two seconds on a half-second clip
  EXPECT_EQ(listener->opened, 1) << "an event at the very end fires once";
  EXPECT_EQ(listener->ticks, 1) << "an event at time 0 fires once, on the first step";

  // On a looping clip an event fires on every pass; naming a component type limits the call
  // to that component. Passes at 0.125, 0.375, 0.625 and 0.875 s.
  auto* other = a.gameObject().addComponent<animtest::OtherListener>();
  a.play("Loop");
  engine.runTicks(120);
  EXPECT_EQ(listener->ticks, 5);
  EXPECT_EQ(other->ticks, 0);

  // Zero-second refreshes (the HUD's restart does one) do not fire an event at 0 again.
  a.play("Once");
  a.update(0.0f);
  a.update(0.0f);
  engine.tick();
  EXPECT_EQ(listener->ticks, 6);

  // One long step still fires each pass, in order.
  journal().clear();
  a.play("Once");
  a.update(0.6f);
  EXPECT_THAT(journal(), ElementsAre("Tick", "OtherTick", "Opened"))
      << "without a component type every component with the operation is called";
}

TEST_F(AnimatorTest, EventHandlersMayJumpAndFailWithoutStoppingTheAnimator) {
  writeController("Jumpy", R"({
    "states": [
      {"name": "Idle"},
      {"name": "Run", "clip": {"length": 1, "events": [
        {"time": 0.2, "operation": "Fail"},
        {"time": 0.5, "operation": "JumpToIdle"},
        {"time": 0.6, "operation": "Opened"}]}},
      {"name": "Deaf", "clip": {"length": 1, "events": [{"time": 0.1, "operation": "Nobody"}]}}
    ]
  })");
  eng::Animator& a = makeAnimator("Jumpy");
  auto* listener = a.gameObject().getComponent<Listener>();
  a.play("Run");
  a.update(1.0f);
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "AnimTestListener.Fail failed"));
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_EQ(listener->opened, 0) << "the jump ended the old state's step";
  EXPECT_THAT(journal(), ElementsAre("JumpToIdle"));

  a.play("Deaf");
  a.update(0.2f);
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "event \"Nobody\" in state \"Deaf\""));
  a.update(0.2f);
  EXPECT_EQ(a.currentStateName(), "Deaf");
}

}  // namespace
