#include <gtest/gtest.h>

#include "engine/app/AppOptions.h"
#include "engine/app/Report.h"
#include "engine/app/ScriptRunner.h"
#include "engine/core/Engine.h"

namespace {

using Kind = eng::ScriptRunner::Action::Kind;

TEST(ScriptRunnerTest, ParsesEveryActionAndSkipsComments) {
  const auto actions = eng::ScriptRunner::parse(
      "# start from the menu\n"
      "10 press StartGame\n"
      "\n"
      "20 tap 0.5 0.75   # fire\n"
      "30 down 0 1\n"
      "31 up 1 0\n"
      "40 press Button With Spaces \n"
      "50 focus lost\n"
      "60 focus gained\n"
      "70 down 0.25 0.5 3\n"
      "71 move 0.3 0.5 3\n"
      "72 cancel 3\n"
      "73 tap 1 1 2147483647\n",
      "test.script");
  ASSERT_EQ(actions.size(), 11u);
  EXPECT_EQ(actions[0].kind, Kind::Press);
  EXPECT_EQ(actions[0].name, "StartGame");
  EXPECT_EQ(actions[1].kind, Kind::Tap);
  EXPECT_EQ(actions[1].tick, 20);
  EXPECT_FLOAT_EQ(actions[1].y, 0.75f);
  EXPECT_EQ(actions[2].kind, Kind::Down);
  EXPECT_EQ(actions[3].kind, Kind::Up);
  EXPECT_EQ(actions[4].name, "Button With Spaces");
  EXPECT_EQ(actions[4].line, 7);
  EXPECT_EQ(actions[5].kind, Kind::Focus);
  EXPECT_EQ(actions[5].name, "lost");
  EXPECT_EQ(actions[6].name, "gained");
  EXPECT_EQ(actions[2].finger, 0) << "one finger unless a line names another";
  EXPECT_EQ(actions[7].kind, Kind::Down);
  EXPECT_EQ(actions[7].finger, 3);
  EXPECT_EQ(actions[8].kind, Kind::Move);
  EXPECT_FLOAT_EQ(actions[8].x, 0.3f);
  EXPECT_EQ(actions[9].kind, Kind::Cancel);
  EXPECT_EQ(actions[9].finger, 3);
  EXPECT_EQ(actions[10].finger, 2147483647);
}

TEST(ScriptRunnerTest, BadLinesNameTheFileLineAndText) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"x tap 0 0", "tick"},
      {"0 tap 0 0", "tick"},
      // Past the largest tick (a tap's lift would overflow) and past what a number holds.
      {"9223372036854775807 tap 0 0", "from 1 to"},
      {"12000000001 press Start", "from 1 to"},
      {"99999999999999999999 tap 0 0", "from 1 to"},
      {"5 jump 0 0", "unknown action"},
      {"5 tap 0.5", "X and Y"},
      {"5 tap 0.5 1.5", "0 to 1"},
      {"5 tap 0.5 0.5 9 9", "X and Y"},
      {"5 down 0.5 0.5 -1", "finger"},
      {"5 move 0.5 0.5 2147483648", "finger"},
      {"5 up 0.5 0.5 1.5", "finger"},
      {"5 move 0.5", "X and Y"},
      {"5 cancel 0.5 0.5", "finger"},
      {"5 cancel 1 2", "only a finger"},
      {"5 press", "object name"},
      {"5", "missing"},
      {"5 focus", "focus is"},
      {"5 focus away", "focus is"},
      {"5 focus lost now", "focus is"},
  };
  for (const auto& c : cases) {
    try {
      eng::ScriptRunner::parse(std::string("# ok\n") + c.text + "\n", "s.txt");
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::invalid_argument& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("s.txt:2"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
      EXPECT_NE(what.find(c.text), std::string::npos) << what;
    }
  }
}

struct Pressable : eng::Component {
  int presses = 0;
  void Click() { ++presses; }
  static void reflect(eng::TypeBuilder<Pressable>& t) { t.op("Click", &Pressable::Click); }
};

TEST(ScriptRunnerTest, PressCallsTheNamedActiveObjectsButtonOnItsTick) {
  eng::TypeRegistry::registerType<Pressable>("ScriptTestPressable");
  eng::Engine engine;
  auto* button = engine.createObject("StartGame")->addComponent<Pressable>();
  engine.addSystem(std::make_unique<eng::ScriptRunner>(
      engine, eng::ScriptRunner::parse("2 press StartGame\n4 press StartGame\n", "s")));
  engine.runTicks(3);
  EXPECT_EQ(button->presses, 1);
  button->gameObject().setActive(false);
  engine.runTicks(2);
  EXPECT_EQ(button->presses, 1) << "an inactive button cannot be pressed";
}

TEST(ReportTest, HoldsTickSceneAndPlainFields) {
  eng::TypeRegistry::registerType<Pressable>("ScriptTestPressable");
  eng::Engine engine;
  engine.createObject("b")->addComponent<Pressable>();
  engine.runTicks(7);
  const eng::Json report = eng::makeReport(engine, {"ScriptTestPressable", "Missing"});
  EXPECT_EQ(report["tick"], 7);
  EXPECT_TRUE(report["components"].contains("ScriptTestPressable"));
  EXPECT_FALSE(report["components"].contains("Missing"));
  EXPECT_TRUE(report["prefs"].is_object());
}

}  // namespace

namespace {

TEST(AppOptionsTest, WindowAndPreviewOptions) {
  const auto o =
      eng::AppOptions::parse({"--window", "1536x2048", "--preview", "10", "--screenshot", "p.png"});
  EXPECT_EQ(o.windowWidth, 1536);
  EXPECT_EQ(o.windowHeight, 2048);
  EXPECT_EQ(o.preview, 10);
  // A preview never draws on the player's saved game.
  EXPECT_NE(o.dataDir, eng::AppOptions::defaultDataDir());
  EXPECT_EQ(eng::AppOptions::parse({"--levels-sheet", "s.png", "--data-dir", "d"}).dataDir, "d");

  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--window", "1536"},
                                              {"--window", "0x100"},
                                              {"--window", "100x99999"},
                                              {"--window", "axb"},
                                              {"--preview", "3"},
                                              {"--preview", "0", "--screenshot", "p.png"}}) {
    EXPECT_THROW(eng::AppOptions::parse(bad), std::invalid_argument) << bad[0] << " " << bad[1];
  }
}

}  // namespace
