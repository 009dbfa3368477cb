#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "engine/core/Random.h"
#include "engine/prefs/PauseSave.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempDir.h"

using namespace enginetest;

namespace {

class FrameTest : public ::testing::Test, public EngineFixture {
 protected:
  void SetUp() override {
    root = testsupport::uniqueTempDir("engine-scenes-");
    std::filesystem::create_directories(root / "Scenes");
    engine.resources().addRoot(root, true);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void writeScene(const std::string& name, const std::string& json) {
    std::ofstream(root / "Scenes" / (name + ".json")) << json;
  }
  std::filesystem::path root;
};

struct PhaseRecorder : eng::System {
  void step(eng::Phase phase) override {
    static const char* names[] = {"Arrivals", "Input",  "Physics",   "Contacts", "Update",
                                  "Timers",   "Tweens", "Animators", "Late"};
    journal().push_back(names[static_cast<int>(phase)]);
  }
};

TEST_F(FrameTest, OneTickRunsThePhasesInTheWrittenOrder) {
  engine.addSystem(std::make_unique<PhaseRecorder>());
  auto* rec = engine.createObject("c")->addComponent<Recorder>();
  engine.invoke(rec, "Ping", 0.0f);
  engine.destroy(rec->gameObject().id().isNull() ? nullptr : &rec->gameObject());
  journal().clear();
  engine.tick();
  const std::vector<std::string> expected = {
      "Arrivals", "Input",  "Physics", "Contacts",  "c.start", "c.update",    "Update",
      "c.Ping",   "Timers", "Tweens",  "Animators", "Late",    "c.onDisable", "c.onDestroy"};
  EXPECT_EQ(journal(), expected);
}

// A system that says which phases it works in is stepped in those only, still in its place
// among the systems added before and after it.
TEST_F(FrameTest, ASystemIsSteppedInThePhasesItNamesInTheOrderSystemsWereAdded) {
  struct Named : eng::System {
    std::string name;
    eng::Phases only = eng::kEveryPhase;
    void step(eng::Phase phase) override {
      if (phase == eng::Phase::Physics || phase == eng::Phase::Late) journal().push_back(name);
      if (phase == eng::Phase::Timers) journal().push_back(name + " in Timers");
    }
    eng::Phases phases() const override { return only; }
  };
  auto add = [&](const char* name, eng::Phases only) {
    auto s = std::make_unique<Named>();
    s->name = name;
    s->only = only;
    engine.addSystem(std::move(s));
  };
  add("first", eng::kEveryPhase);
  add("late", eng::phaseBit(eng::Phase::Late));
  add("none", 0);
  add("physics", eng::phaseBit(eng::Phase::Physics) | eng::phaseBit(eng::Phase::Late));
  engine.tick();
  EXPECT_EQ(journal(), (std::vector<std::string>{"first", "physics", "first in Timers", "first",
                                                 "late", "physics"}));
}

TEST_F(FrameTest, FixedTickFollowsTheTargetFrameRate) {
  EXPECT_FLOAT_EQ(engine.time().deltaTime, 1.0f / 120.0f);
  engine.runTicks(240);
  EXPECT_EQ(engine.time().frameCount, 240);
  EXPECT_NEAR(engine.time().time, 2.0, 1e-9);
}

TEST_F(FrameTest, SceneLoadAskedMidFrameHappensAfterTheFrame) {
  writeScene("First", R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]},
                                       {"name": "Keeper"}]})");
  writeScene("Second", R"({"objects": [{"name": "B", "components": [{"type": "Recorder"}]}]})");
  engine.loadSceneNow("First");
  engine.setDontDestroyOnLoad(engine.find("Keeper"));

  struct Loader : eng::Component {
    bool sawOldScene = false;
    void update() override {
      eng::engine().loadScene("Second");
      sawOldScene = eng::engine().find("A") != nullptr && eng::engine().find("B") == nullptr;
    }
  };
  auto* loader = engine.find("A")->addComponent<Loader>();
  engine.tick();
  (void)loader;
  EXPECT_EQ(engine.sceneName(), "Second");
  EXPECT_EQ(engine.find("A"), nullptr);
  EXPECT_NE(engine.find("B"), nullptr);
  EXPECT_NE(engine.find("Keeper"), nullptr) << "marked to survive scene changes";
  // The loader was on A, which is gone; the observation was made before the change.
  const auto& j = journal();
  EXPECT_NE(std::find(j.begin(), j.end(), "A.onDestroy"), j.end());
  EXPECT_LT(std::find(j.begin(), j.end(), "A.update") - j.begin(),
            std::find(j.begin(), j.end(), "B.awake") - j.begin());
}

TEST(RandomTest, SeededRangesRepeatAndRespectTheirEnds) {
  eng::Random a(42), b(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    const int x = a.range(0, 3);
    ASSERT_EQ(x, b.range(0, 3));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 3) << "the upper end of an integer range is excluded";
    const float f = a.range(2.0f, -2.0f);
    ASSERT_EQ(f, b.range(2.0f, -2.0f));
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
  }
  eng::Random c(7);
  for (int i = 0; i < 1 << 26 && !(sawLow && sawHigh); ++i) {
    const float v = c.value();
    sawLow |= v == 0.0f;
    sawHigh |= v == 1.0f;
  }
  EXPECT_TRUE(sawLow && sawHigh) << "both ends of a float range are reachable";
  EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace

// ---- pause, focus and the back key ----

namespace {

class Listener : public eng::Component {
 public:
  bool takesBack = false;
  void onApplicationFocus(bool focused) override {
    journal().push_back(gameObject().name + (focused ? ".focus" : ".blur"));
  }
  bool onBackKey() override {
    journal().push_back(gameObject().name + ".back");
    return takesBack;
  }
};

}  // namespace

TEST_F(FrameTest, APausedTickRunsOnlyArrivalsInputAndLateAndHoldsGameTime) {
  engine.addSystem(std::make_unique<PhaseRecorder>());
  auto* rec = engine.createObject("c")->addComponent<Recorder>();
  engine.tick();  // started
  // Due after six running ticks.
  engine.invoke(rec, "Ping", 6.0f / 120.0f);
  engine.runTicks(2);
  const double before = engine.time().time;
  const std::int64_t frames = engine.time().frameCount;
  engine.setPaused(true);
  journal().clear();
  engine.runTicks(50);
  EXPECT_EQ(engine.time().time, before);
  EXPECT_EQ(engine.time().frameCount, frames + 50);
  std::vector<std::string> expected;
  for (int i = 0; i < 50; ++i) {
    expected.push_back("Arrivals");
    expected.push_back("Input");
    expected.push_back("Late");
  }
  EXPECT_EQ(journal(), expected);

  engine.setPaused(false);
  engine.runTicks(3);
  EXPECT_EQ(rec->calls, 0);
  engine.tick();  // the sixth running tick since the call was made
  EXPECT_EQ(rec->calls, 1);
}

TEST_F(FrameTest, ASceneChangeEndsThePause) {
  writeScene("Next", R"({"objects": [{"name": "n", "components": [{"type": "Recorder"}]}]})");
  engine.setPaused(true);
  engine.loadScene("Next");
  engine.tick();
  EXPECT_FALSE(engine.paused());
  journal().clear();
  engine.tick();
  EXPECT_EQ(journal(), (std::vector<std::string>{"n.start", "n.update"}));
}

TEST_F(FrameTest, FocusReachesEveryComponentOnceAndALossSavesThePreferences) {
  eng::TypeRegistry::registerType<Listener>("FrameTestListener");
  const auto file = root / "prefs.json";
  eng::PreferenceStore store(file);
  engine.setPrefs(&store);
  // As the app does: the save on a focus loss is a pause hook.
  eng::saveOnPause(engine);
  engine.createObject("a")->addComponent<Listener>();
  engine.createObject("b")->addComponent<Listener>();
  engine.createObject("off")->addComponent<Listener>()->setEnabled(false);
  store.setInt("KEY", 7);

  engine.focusChanged(false);
  engine.focusChanged(false);  // reported twice by the platform: heard once
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.blur", "b.blur"}));
  EXPECT_EQ(eng::PreferenceStore(file).getInt("KEY", 0), 7);

  journal().clear();
  engine.focusChanged(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.focus", "b.focus"}));
  engine.setPrefs(nullptr);
}

TEST_F(FrameTest, TheBackKeyGoesToTheNewestComponentFirstUntilOneTakesIt) {
  eng::TypeRegistry::registerType<Listener>("FrameTestListener");
  engine.createObject("old")->addComponent<Listener>()->takesBack = true;
  engine.createObject("mid")->addComponent<Listener>()->takesBack = true;
  engine.createObject("new")->addComponent<Listener>();
  EXPECT_TRUE(engine.backPressed());
  EXPECT_EQ(journal(), (std::vector<std::string>{"new.back", "mid.back"}));

  journal().clear();
  engine.find("mid")->setActive(false);
  engine.find("old")->setActive(false);
  EXPECT_FALSE(engine.backPressed());
  EXPECT_EQ(journal(), (std::vector<std::string>{"new.back"}));
}
