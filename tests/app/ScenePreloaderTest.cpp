// What a scene can need, found from its data and from what the game adds, and read while it
// loads.
#include "engine/app/ScenePreloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPictures.h"

namespace {

class ScenePreloaderTest : public ::testing::Test {
 protected:
  ScenePreloaderTest() : root_(testsupport::processTempPath("wheelshot_preload")) {
    std::filesystem::remove_all(root_);
    write("Scenes/Level.json", R"({"name": "Level", "objects": [
      {"name": "Crate", "prefab": "Prefab/Crate", "set": {"Sprites/KeyOnly/Box": {}}},
      {"name": "Sky", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/sky",
                                      "color": "#FFFFFF"}]}
    ]})");
    // Names the scene already named, itself, a child path and a picture that is not there.
    write("Prefab/Crate.json", R"({"name": "Crate", "components": [
      {"type": "Thing", "look": "Sprites/crate", "again": "Sprites/sky", "self": "Prefab/Crate",
       "part": "Body/Arm", "gone": "Sprites/none", "anim": "Animators/Crate",
       "sounds": ["Sound/bang", "Sound/bang"]}]})");
    write("Animators/Crate.json", R"({"states": [{"clip": {"sprite": "Sprites/crate_open"}}]})");
    write("Prefab/Guns/a.json", R"({"name": "A", "components": [{"type": "Gun",
      "skin": "Sprites/gun_a"}]})");
    write("Prefab/Guns/b.json", R"({"name": "B"})");
    for (const char* p : {"Sprites/sky", "Sprites/crate", "Sprites/crate_open", "Sprites/gun_a",
                          "Sprites/Guns/icon", "Sprites/KeyOnly/Box"}) {
      testsupport::writePng(root_ / (std::string(p) + ".png"), 4, 2,
                            [](int, int) { return 0xFFFFFFFFu; });
    }
    write("Sound/bang.wav", "RIFF");
    engine.resources().setRoots({root_});
  }
  ~ScenePreloaderTest() override { std::filesystem::remove_all(root_); }

  void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  static std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  eng::Engine engine;

 private:
  std::filesystem::path root_;
};

TEST_F(ScenePreloaderTest, CollectsEveryResourceTheSceneAndItsTemplatesNameOnce) {
  eng::ScenePreloader preloader(engine);
  eng::LogCapture log;
  const eng::ScenePreloader::Assets a = preloader.collect("Level");
  EXPECT_EQ(sorted(a.templates), (std::vector<std::string>{"Animators/Crate", "Prefab/Crate"}));
  EXPECT_EQ(sorted(a.pictures),
            (std::vector<std::string>{"Sprites/crate", "Sprites/crate_open", "Sprites/sky"}));
  EXPECT_EQ(a.sounds, (std::vector<std::string>{"Sound/bang"}));
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 0) << "a name that is no resource is no fault";
}

// The game's own additions: single paths, and folders standing for everything in them.
TEST_F(ScenePreloaderTest, WhatTheGameAddsIsFollowedLikeTheScenesOwnData) {
  eng::ScenePreloader preloader(engine);
  preloader.addSceneAssets("Level", {"Prefab/Guns/", "Sprites/Guns/"});
  preloader.addSceneAssets("Other", {"Sprites/gun_a"});
  const eng::ScenePreloader::Assets a = preloader.collect("Level");
  EXPECT_EQ(sorted(a.templates), (std::vector<std::string>{"Animators/Crate", "Prefab/Crate",
                                                           "Prefab/Guns/a", "Prefab/Guns/b"}));
  EXPECT_EQ(sorted(a.pictures),
            (std::vector<std::string>{"Sprites/Guns/icon", "Sprites/crate", "Sprites/crate_open",
                                      "Sprites/gun_a", "Sprites/sky"}));
}

// Loading the scene reads its pictures before its objects are built: nothing is left for the
// first frame (here without a device, their sizes).
TEST_F(ScenePreloaderTest, LoadingTheSceneReadsItsPicturesFirst) {
  eng::installRenderModule(engine);
  engine.addSystem(std::make_unique<eng::ScenePreloader>(engine));
  std::vector<std::string> read;
  engine.resources().setLoadListener([&](std::string_view kind, std::string_view path) {
    if (kind.starts_with("picture")) read.emplace_back(path);
  });
  // The test's templates name component types nobody registered: their errors are caught
  // here, and only what was read counts.
  eng::LogCapture log;
  engine.loadSceneNow("Level");
  EXPECT_EQ(sorted(read),
            (std::vector<std::string>{"Sprites/crate", "Sprites/crate_open", "Sprites/sky"}));
  const std::size_t before = read.size();
  auto& textures = engine.system<eng::RenderSystem>()->textures();
  ASSERT_NE(textures.find("Sprites/crate"), nullptr);
  EXPECT_EQ(textures.find("Sprites/crate")->width, 4);
  EXPECT_EQ(read.size(), before) << "found without reading again";
}

}  // namespace
