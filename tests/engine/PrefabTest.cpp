#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "TestComponents.h"

#include "engine/core/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace enginetest;

namespace {

class PrefabTest : public ::testing::Test, public EngineFixture {};

const char* kGun = R"({
  "name": "Gun", "tag": "Weapon", "position": [0, -8], "scale": 2,
  "components": [
    {"type": "Recorder", "label": "gun", "target": "Barrel/Muzzle", "peer": "Barrel/Muzzle"},
    {"type": "Stats", "hp": 7, "speed": 2.5, "title": "hand gun", "offset": [1, 2, 3],
     "tint": "#B32710", "steps": [1, 2, 3]}
  ],
  "children": [
    {"name": "Barrel", "children": [
      {"name": "Muzzle", "position": [0, 1.5], "components": [{"type": "Recorder", "label": "muzzle"}]}
    ]}
  ]
})";

TEST_F(PrefabTest, InstantiatesFieldsAndResolvesChildPathsBeforeAwake) {
  auto* gun = engine.instantiateJson(eng::Json::parse(kGun));
  auto* rec = gun->getComponent<Recorder>();
  auto* stats = gun->getComponent<Stats>();
  ASSERT_TRUE(rec && stats);
  EXPECT_EQ(gun->tag, "Weapon");
  EXPECT_EQ(gun->transform().localScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ(stats->hp, 7);
  EXPECT_FLOAT_EQ(stats->speed, 2.5f);
  EXPECT_EQ(stats->title, "hand gun");
  EXPECT_EQ(stats->offset, glm::vec3(1, 2, 3));
  EXPECT_NEAR(stats->tint.r, 0xB3 / 255.0f, 1e-6);
  EXPECT_EQ(stats->steps, (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(rec->target);
  EXPECT_EQ(rec->target->name, "Muzzle");
  EXPECT_EQ(rec->peer->label, "muzzle");
  EXPECT_EQ(journal().front(), "gun.awake");
}

TEST_F(PrefabTest, CloneRetargetsInternalReferencesAndKeepsOutsideOnes) {
  auto* outside = engine.createObject("Outside");
  auto* gun = engine.instantiateJson(eng::Json::parse(kGun));
  gun->getComponent<Stats>()->hp = 99;
  auto* muzzleRec = gun->transform().find("Barrel/Muzzle")->gameObject().getComponent<Recorder>();
  muzzleRec->target = outside;

  auto* copy = engine.clone(*gun);
  auto* copyRec = copy->getComponent<Recorder>();
  EXPECT_EQ(copy->getComponent<Stats>()->hp, 99) << "a copy takes the live values";
  EXPECT_EQ(copyRec->target.get(), &copy->transform().find("Barrel/Muzzle")->gameObject());
  EXPECT_NE(copyRec->target.get(), gun->getComponent<Recorder>()->target.get());
  auto* copyMuzzle = copy->transform().find("Barrel/Muzzle")->gameObject().getComponent<Recorder>();
  EXPECT_EQ(copyRec->peer.get(), copyMuzzle);
  EXPECT_EQ(copyMuzzle->target.get(), outside) << "references out of the subtree stay";
  EXPECT_EQ(copy->transform().position(), gun->transform().position());
}

TEST_F(PrefabTest, BadContentIsAClearErrorAndLeavesNothingBehind) {
  const std::size_t before = engine.objects().size();
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"name": "X", "components": [{"type": "Nope"}]})", "unknown component type \"Nope\""},
      {R"({"name": "X", "components": [{"type": "Stats", "hq": 1}]})", "unknown field \"hq\""},
      {R"({"name": "X", "components": [{"type": "Stats", "hp": "three"}]})", "field \"hp\""},
      {R"({"name": "X", "components": [{"type": "Stats", "hp": 1.5}]})", "whole number"},
      // Past the field's range, as a float and as a whole number: refused, never wrapped.
      {R"({"name": "X", "components": [{"type": "Stats", "hp": 1e63}]})", "whole number"},
      {R"({"name": "X", "components": [{"type": "Stats", "hp": 4294967296}]})", "whole number"},
      {R"({"name": "X", "components": [{"type": "Stats", "hp": -2147483649}]})", "whole number"},
      {R"({"name": "X", "children": [{"name": "Y", "components": [{"type": "Recorder",
          "target": "Missing"}]}]})",
       "no object at path \"Missing\""},
  };
  for (const auto& c : cases) {
    try {
      engine.instantiateJson(eng::Json::parse(c.json), nullptr, "Prefab/Test");
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const eng::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Prefab/Test"), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine.objects().size(), before);
  }
  EXPECT_TRUE(journal().empty()) << "no hook runs on a broken template";
}

TEST_F(PrefabTest, ANestedTemplateTakesSettingsForItsRootAndForObjectsInside) {
  const auto root = testsupport::uniqueTempDir("engine-prefabs-");
  std::filesystem::create_directories(root / "Prefab");
  std::ofstream(root / "Prefab" / "Gun.json") << kGun;
  engine.resources().addRoot(root, true);
  // References in the settings point into the tree the template is placed in.
  const char* stand = R"({"name": "Stand", "children": [
    {"name": "Target"},
    {"prefab": "Prefab/Gun", "name": "Left",
     "set": {"Stats": {"hp": 3}, "Barrel/Muzzle/Recorder": {"label": "tip", "target": "Target"}}}
  ]})";
  auto* built = engine.instantiateJson(eng::Json::parse(stand));
  eng::GameObject& gun = built->transform().find("Left")->gameObject();
  EXPECT_EQ(gun.getComponent<Stats>()->hp, 3);
  EXPECT_EQ(gun.getComponent<Stats>()->title, "hand gun") << "what is not set stays";
  auto* muzzle = gun.transform().find("Barrel/Muzzle")->gameObject().getComponent<Recorder>();
  EXPECT_EQ(muzzle->label, "tip");
  EXPECT_EQ(muzzle->target.get(), &built->transform().find("Target")->gameObject());

  const std::size_t before = engine.objects().size();
  for (const char* key : {"Barrel/Nope/Recorder", "Barrel/Stats", "Nope"}) {
    eng::Json bad = eng::Json::parse(stand);
    bad["children"][1]["set"] = {{key, {{"label", "x"}}}};
    try {
      engine.instantiateJson(bad, nullptr, "Prefab/Stand");
      ADD_FAILURE() << "no error for " << key;
    } catch (const eng::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("no component \"") + key + "\" to set"),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(engine.objects().size(), before) << key;
  }
  std::filesystem::remove_all(root);
}

TEST_F(PrefabTest, ResourcePathsCannotLeaveTheirRoots) {
  EXPECT_TRUE(eng::Resources::isSafePath("Prefab/Bottle 2 /Bottle12"));
  for (const char* bad : {"../secret", "/etc/passwd", "Prefab/../../x", "a\\b", ""}) {
    EXPECT_FALSE(eng::Resources::isSafePath(bad)) << bad;
  }
  EXPECT_THROW(engine.instantiate("../../etc/passwd"), eng::ContentError);
}

}  // namespace
