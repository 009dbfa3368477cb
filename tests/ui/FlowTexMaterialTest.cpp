#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/LogCapture.h"
#include "game/GameTypes.h"
#include "game/ui/SetFlowTexMaterial.h"

namespace {

using namespace uitest;

class FlowTexMaterialTest : public UiFixture {
 protected:
  FlowTexMaterialTest() {
    eng::TypeRegistry::registerType<SetFlowTexMaterial>("SetFlowTexMaterial");
  }

  eng::GameObject* build(const std::string& components) {
    return engine.instantiateJson(
        eng::Json::parse(R"({"name": "Badge", "components": [{"type": "UiRect"}, )" + components +
                         "]}"),
        &canvas->transform());
  }
};

TEST_F(FlowTexMaterialTest, RatesPlaceTheLightOnTheSpriteInsideItsTexture) {
  struct Case {
    const char* name;
    const char* image;
    float widthRate, heightRate, xOffset, yOffset;
    const char* line;
  };
  const Case cases[] = {
      {"whole texture", R"({"type": "Image", "sprite": "Sprites/Test/white"})", 1, 1, 0, 0,
       " widthRate1, heightRate1\xEF\xBC\x8C xOffsetRate0\xEF\xBC\x8C yOffsetRate0"},
      {"64 x 64 at (128, 0) in a 256 x 256 atlas",
       R"({"type": "Image", "sprite": "Sprites/Test/atlas",
           "spriteRect": {"x": 128, "y": 0, "width": 64, "height": 64}})",
       0.25f, 0.25f, 0.5f, 0,
       " widthRate0.25, heightRate0.25\xEF\xBC\x8C xOffsetRate0.5\xEF\xBC\x8C yOffsetRate0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::LogCapture log;
    eng::GameObject* badge = build(std::string(c.image) + R"(, {"type": "SetFlowTexMaterial"})");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, c.line);
    engine.runTicks(1);
    const eng::Material& m = badge->getComponent<eng::Image>()->material;
    EXPECT_EQ(m.shader, "UI/Unlit/Flowlight");
    EXPECT_FLOAT_EQ(m.getFloat("_WidthRate", -1), c.widthRate);
    EXPECT_FLOAT_EQ(m.getFloat("_HeightRate", -1), c.heightRate);
    EXPECT_FLOAT_EQ(m.getFloat("_XOffset", -1), c.xOffset);
    EXPECT_FLOAT_EQ(m.getFloat("_YOffset", -1), c.yOffset);
  }
  EXPECT_NE(render->shader("UI/Unlit/Flowlight"), nullptr);
}

TEST_F(FlowTexMaterialTest, WithoutSettingsTheDefaultsAreWrittenEveryFrame) {
  eng::GameObject* badge =
      build(R"({"type": "Image", "sprite": "Sprites/Test/white"}, {"type": "SetFlowTexMaterial"})");
  engine.runTicks(1);
  const eng::Material& m = badge->getComponent<eng::Image>()->material;
  EXPECT_EQ(m.getTexture("_FlowTex"), "");
  EXPECT_EQ(m.getColor("_FlowlightColor"), eng::Color::clear());
  EXPECT_FLOAT_EQ(m.getFloat("_MoveSpeed"), 2.0f);
  EXPECT_EQ(m.getVector("_Tiling"), glm::vec4(1, 1, 0, 0));
  EXPECT_FLOAT_EQ(m.getFloat("_AmScale"), 0.05f);
  EXPECT_FLOAT_EQ(m.getFloat("_Width"), 1.0f);
  EXPECT_FLOAT_EQ(m.getFloat("_ClipSoftX"), 10.0f);
  EXPECT_FLOAT_EQ(m.getFloat("_ClipSoftY"), 10.0f);

  // Settings changed at run time (an animation, say) reach the material on the next frame.
  auto* flow = badge->getComponent<SetFlowTexMaterial>();
  flow->speed = 5.0f;
  flow->tiling = {2.0f, 0.5f};
  flow->flowTex = "Sprites/Test/white";
  engine.runTicks(1);
  EXPECT_FLOAT_EQ(m.getFloat("_MoveSpeed"), 5.0f);
  EXPECT_EQ(m.getVector("_Tiling"), glm::vec4(2, 0.5f, 0, 0));
  EXPECT_EQ(m.getTexture("_FlowTex"), "Sprites/Test/white");
}

TEST_F(FlowTexMaterialTest, OnATextTheMaterialIsKeptAndStillDriven) {
  eng::LogCapture log;
  eng::GameObject* badge = build(R"({"type": "Text", "text": "GOOD"},
                                    {"type": "SetFlowTexMaterial", "speed": 3})");
  engine.runTicks(1);
  const eng::Material& m = badge->getComponent<eng::Text>()->material;
  EXPECT_EQ(m.shader, eng::Material::kDefaultShader);
  EXPECT_FLOAT_EQ(m.getFloat("_WidthRate", -1), 1.0f);
  EXPECT_FLOAT_EQ(m.getFloat("_HeightRate", -1), 1.0f);
  EXPECT_FLOAT_EQ(m.getFloat("_XOffset", -1), 0.0f);
  EXPECT_FLOAT_EQ(m.getFloat("_YOffset", -1), 0.0f);
  EXPECT_FLOAT_EQ(m.getFloat("_MoveSpeed"), 3.0f);
  EXPECT_TRUE(log.contains(" widthRate1, heightRate1\xEF\xBC\x8C xOffsetRate0"));
}

TEST_F(FlowTexMaterialTest, TheBandOfLightMovesAcrossTheImageAndStaysOnIt) {
  ASSERT_TRUE(openDevice(216, 384));
  auto* cam = engine.createObject("Main Camera")->addComponent<eng::Camera>();
  cam->backgroundColor = eng::Color::black();
  // 500 x 500 units at scale 0.2: pixels 58..158 x 142..242, drawn dark grey.
  eng::GameObject* badge = build(R"({"type": "Image", "sprite": "Sprites/Test/white",
                                     "color": [0.2, 0.2, 0.2, 1]},
                                    {"type": "SetFlowTexMaterial", "tintCol": [1, 1, 1, 1]})");
  badge->getComponent<eng::UiRect>()->sizeDelta = {500, 500};
  int brightest = 0;
  std::vector<int> bandColumns;
  for (int frame = 0; frame < 40; ++frame) {
    engine.runTicks(6);
    drawFrame();
    int column = -1, best = 0;
    for (int x = 58; x < 158; ++x) {
      const int v = at(x, 192).r;
      if (v > best) best = v, column = x;
    }
    brightest = std::max(brightest, best);
    if (best > 120) bandColumns.push_back(column);
    for (int y : {138, 246}) {
      for (int x = 50; x < 166; x += 4) ASSERT_EQ(at(x, y).r, 0) << "light outside the image";
    }
    for (int x : {54, 162}) ASSERT_EQ(at(x, 192).r, 0) << "light outside the image";
    EXPECT_GE(at(59, 143).r, 48) << "the image itself is drawn under the light";
  }
  EXPECT_GT(brightest, 200) << "the band lights the image up";
  ASSERT_GE(bandColumns.size(), 2u);
  EXPECT_NE(bandColumns.front(), bandColumns.back()) << "the band moves";
}

TEST(UiTestScene, BuildsWithItsPressedButtonAndFlowLightBadge) {
  eng::LogCapture log;
  eng::Engine engine;
  eng::AppOptions options;
  eng::installAllModules(engine, options);
  registerGameTypes();
  engine.setTargetFrameRate(120);
  engine.loadSceneNow("UITest");
  engine.runTicks(3);
  auto* pressed = engine.find("PressedButton");
  auto* play = engine.find("PlayButton");
  auto* disabled = engine.find("DisabledButton");
  auto* badge = engine.find("FlowBadge");
  ASSERT_TRUE(pressed && play && disabled && badge);
  EXPECT_TRUE(pressed->getComponent<eng::Button>()->isPressed());
  EXPECT_FALSE(play->getComponent<eng::Button>()->isPressed());
  EXPECT_FALSE(disabled->getComponent<eng::Button>()->isInteractable());
  EXPECT_EQ(badge->getComponent<eng::Image>()->material.shader, "UI/Unlit/Flowlight");
  auto* fill = engine.find("Fill")->getComponent<eng::Image>();
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.6f);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
  // A machine without sound says so; anything else the scene warns about is a fault of its own.
  for (const auto& line : log.lines()) {
    if (line.level == eng::LogLevel::Warning && !line.text.starts_with("audio:")) {
      ADD_FAILURE() << line.text;
    }
  }
}

}  // namespace
