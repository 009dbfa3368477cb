#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "engine/core/Random.h"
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
    static const char* names[] = {"Input",  "Physics", "Contacts",  "Update",
                                  "Timers", "Tweens",  "Animators", "Late"};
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
      "Input",  "Physics", "Contacts",  "c.start", "c.update",    "Update",     "c.Ping",
      "Timers", "Tweens",  "Animators", "Late",    "c.onDisable", "c.onDestroy"};
  EXPECT_EQ(journal(), expected);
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
