// Hooks that run while objects go (their own onDisable and onDestroy) may still add
// components and make objects; what they make goes with the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Modules.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TempDir.h"

using namespace enginetest;

namespace {

struct Counted : eng::Component {
  static inline int awakes = 0;
  static inline int destroys = 0;
  void awake() override { ++awakes; }
  void onDestroy() override { ++destroys; }
};

// On its way out it adds components to its own object and leaves a burst behind.
struct Spawner : eng::Component {
  static inline int destroys = 0;
  void onDestroy() override {
    ++destroys;
    for (int i = 0; i < 8; ++i) gameObject().addComponent<Counted>();
    eng::GameObject* burst = eng::engine().createObject("Burst");
    burst->addComponent<Counted>();
    burst->addComponent<eng::SpriteRenderer>();
  }
};

class Teardown : public ::testing::Test {
 protected:
  void SetUp() override {
    Counted::awakes = Counted::destroys = Spawner::destroys = 0;
    journal().clear();
  }
};

TEST_F(Teardown, ComponentsAddedByADyingObjectsHookGoWithItUnstarted) {
  EngineFixture f;
  eng::GameObject* bottle = f.engine.createObject("Bottle");
  bottle->addComponent<Spawner>();
  f.engine.destroy(bottle);
  f.engine.tick();
  EXPECT_EQ(Spawner::destroys, 1);
  EXPECT_EQ(f.engine.find("Bottle"), nullptr);
  EXPECT_EQ(Counted::awakes, 1) << "only the burst's component starts";
  EXPECT_NE(f.engine.find("Burst"), nullptr) << "made during play, it stays";
}

TEST_F(Teardown, ObjectsMadeWhileTheOldSceneGoesDoNotReachTheNewOne) {
  EngineFixture f;
  const auto root = testsupport::uniqueTempDir("engine-teardown-");
  std::filesystem::create_directories(root / "Scenes");
  std::ofstream(root / "Scenes" / "Next.json") << R"({"objects": [{"name": "Fresh"}]})";
  f.engine.resources().addRoot(root, true);
  f.engine.createObject("Bottle")->addComponent<Spawner>();
  f.engine.loadScene("Next");
  f.engine.tick();
  EXPECT_EQ(f.engine.sceneName(), "Next");
  EXPECT_EQ(f.engine.find("Burst"), nullptr);
  EXPECT_EQ(Counted::destroys, 1) << "the burst was told it went";
  ASSERT_EQ(f.engine.rootObjects().size(), 1u);
  EXPECT_EQ(f.engine.rootObjects().front()->name, "Fresh");
  std::filesystem::remove_all(root);
}

TEST_F(Teardown, ObjectsMadeWhileTheEngineShutsDownGoBeforeItsSystems) {
  {
    eng::Engine engine;
    eng::AppOptions options;
    options.headless = true;
    eng::installAllModules(engine, options);
    engine.setTargetFrameRate(120);
    engine.createObject("Bottle")->addComponent<Spawner>();
    engine.tick();
  }  // the burst's sprite renderer leaves the render system while it still exists
  EXPECT_EQ(Spawner::destroys, 1);
  EXPECT_EQ(Counted::destroys, 1);
}

}  // namespace
