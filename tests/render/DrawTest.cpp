#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace rendertest;
using eng::Color;

class DrawTest : public RenderFixture {};

TEST_F(DrawTest, SpriteTintAndBackground) {
  ASSERT_TRUE(openDevice());
  makeCamera({0.0f, 0.5f, 0.0f, 1.0f});
  makeSprite("red", {1, 0, 0, 1}, {0, 0, 0}, 2.0f);  // 2 x 2 units: 20 x 20 pixels
  drawFrame();
  expectColour(atWorld(0, 0), {255, 0, 0, 255});
  expectColour(atWorld(0.9f, 0.9f), {255, 0, 0, 255});
  expectColour(atWorld(1.2f, 0), {0, 128, 0, 255});
  expectColour(at(2, 2), {0, 128, 0, 255});
}

TEST_F(DrawTest, SortingOrderThenCreationOrder) {
  ASSERT_TRUE(openDevice());
  makeCamera();
  // Left: the red one is sorted above though made first. Right: equal order, the later wins.
  makeSprite("red", {1, 0, 0, 1}, {-2, 0, 0}, 2.0f, 1);
  makeSprite("blue", {0, 0, 1, 1}, {-2, 0, 0}, 2.0f, 0);
  makeSprite("green", {0, 1, 0, 1}, {2, 0, 0}, 2.0f, 3);
  makeSprite("white", {1, 1, 1, 1}, {2, 0, 0}, 2.0f, 3);
  drawFrame();
  expectColour(atWorld(-2, 0), {255, 0, 0, 255});
  expectColour(atWorld(2, 0), {255, 255, 255, 255});
  // Raising the sort order at run time takes effect on the next frame.
  render->renderers().front()->sortingOrder = -1;
  drawFrame();
  expectColour(atWorld(-2, 0), {0, 0, 255, 255});
}

TEST_F(DrawTest, AlphaBlendsOverWhatIsBelow) {
  ASSERT_TRUE(openDevice());
  makeCamera();
  makeSprite("red", {1, 0, 0, 1}, {0, 0, 0}, 4.0f);
  makeSprite("half white", {1, 1, 1, 0.5f}, {1, 0, 0}, 2.0f, 1);
  makeSprite("hidden", {1, 1, 1, 0.0f}, {-1, 0, 0}, 2.0f, 1);
  drawFrame();
  expectColour(atWorld(1, 0), {255, 128, 128, 255}, 3);
  expectColour(atWorld(-1, 0), {255, 0, 0, 255});
}

// Draws from one texture go out as one, also when another texture's draws come between that
// cover none of their pixels; a draw over one of another texture stays after it. A wholly
// transparent draw is not sent, and every change of texture is counted.
TEST_F(DrawTest, DrawsOfOneTextureGoOutTogetherUnlessAnotherLiesBetween) {
  struct Sprite {
    const char* picture;
    float x, scale, alpha;
  };
  struct Case {
    const char* what;
    std::vector<Sprite> sprites;  // in drawing order
    int draws, switches;
    glm::vec2 probe;  // where the last sprite is on top
    Rgba seen;
  };
  const Rgba white{255, 255, 255, 255}, red{255, 0, 0, 255};
  const Case cases[] = {
      {"one texture",
       {{"white", -3, 1, 1}, {"white", 0, 1, 0.5f}, {"white", 3, 1, 1}},
       1,
       1,
       {3, 0},
       white},
      {"another beside",
       {{"white", -4, 1, 1}, {"stripes", 0, 5, 1}, {"white", 4, 1, 1}},
       2,
       2,
       {4, 0},
       white},
      {"another under",
       {{"white", -4, 1, 1}, {"stripes", 0, 10, 1}, {"white", -1, 1, 1}},
       3,
       3,
       {-1, 0},
       white},
      {"a transparent one over",
       {{"white", -1, 1, 1}, {"stripes", 0, 10, 0}, {"white", 1, 1, 1}},
       1,
       1,
       {-1, 0},
       white},
      {"two runs",
       {{"white", -4, 1, 1}, {"white", -3, 1, 1}, {"stripes", -1, 5, 1}, {"stripes", 3, 5, 1}},
       2,
       2,
       {-1.5f, 0},
       red},
  };
  ASSERT_TRUE(openDevice());
  makeCamera();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<eng::GameObject*> made;
    int order = 0;
    for (const Sprite& sp : c.sprites) {
      auto* s = makeSprite(sp.picture, {1, 1, 1, sp.alpha}, {sp.x, 0, 0}, sp.scale, order++);
      s->sprite = std::string("Sprites/Test/") + sp.picture;
      made.push_back(&s->gameObject());
    }
    drawFrame();
    EXPECT_EQ(render->lastDrawCalls(), c.draws);
    EXPECT_EQ(render->lastTextureSwitches(), c.switches);
    EXPECT_EQ(render->lastDrawnRenderers(), static_cast<int>(c.sprites.size()));
    expectColour(atWorld(c.probe.x, c.probe.y), c.seen);
    for (eng::GameObject* o : made) engine.destroyImmediate(o);
  }
}

TEST_F(DrawTest, FlippedAndRotatedSpritesCoverTheirTransform) {
  ASSERT_TRUE(openDevice());
  makeCamera();
  auto* s = makeSprite("bar", {1, 1, 1, 1}, {0, 0, 0}, 1.0f);
  s->transform().setLocalScale({4.0f, 1.0f, 1.0f});  // 4 wide, 1 tall
  s->transform().setLocalRotation(90.0f);            // now 1 wide, 4 tall
  s->flipX = true;
  drawFrame();
  expectColour(atWorld(0, 1.5f), {255, 255, 255, 255});
  expectColour(atWorld(1.5f, 0), {0, 0, 0, 255});
  const eng::Bounds b = s->bounds();
  EXPECT_NEAR(b.size.x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.size.y, 4.0f, 1e-4f);
}

TEST_F(DrawTest, LightsTintOrBrightenLitSprites) {
  ASSERT_TRUE(openDevice());
  makeCamera();
  makeSprite("lit", {1, 1, 1, 1}, {-2, 0, 0}, 2.0f);
  auto* unlit = makeSprite("unlit", {1, 1, 1, 1}, {2, 0, 0}, 2.0f);
  unlit->lit = false;
  auto* dark = makeSprite("dark", {0.2f, 0.2f, 0.2f, 1}, {0, 5, 0}, 2.0f);
  auto* lightObject = engine.createObject("light");
  auto* tint = lightObject->addComponent<eng::Light2D>();
  tint->color = {0.5f, 1.0f, 1.0f, 1.0f};
  drawFrame();
  expectColour(atWorld(-2, 0), {128, 255, 255, 255});
  expectColour(atWorld(2, 0), {255, 255, 255, 255});
  expectColour(atWorld(0, 5), {26, 51, 51, 255}, 3);

  // An adding light rests at black and flashes grey over what it lights.
  tint->mode = eng::Light2D::Mode::Add;
  tint->color = Color::black();
  drawFrame();
  expectColour(atWorld(0, 5), {51, 51, 51, 255});
  tint->color = {60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1.0f};
  drawFrame();
  expectColour(atWorld(0, 5), {111, 111, 111, 255}, 3);
  EXPECT_EQ(render->lastDrawCalls(), 2) << "the pictures, then the light added to the lit ones";
  (void)dark;
}

TEST_F(DrawTest, LineTextureRepeatsAlongTheLineAndScrolls) {
  ASSERT_TRUE(openDevice());
  makeCamera();
  auto* o = engine.createObject("beam");
  auto* line = o->addComponent<eng::LineRenderer>();
  line->positions = {{-4, 0, 0}, {4, 0, 0}};
  line->setWidth(1.0f);
  line->material.mainTexture = "Sprites/Test/stripes";
  line->material.mainTextureScale = {4.0f, 1.0f};  // one repeat per 2 units: red 1, blue 1
  drawFrame();
  for (float x : {-3.5f, -1.5f, 0.5f, 2.5f}) expectColour(atWorld(x, 0), {255, 0, 0, 255}, 8);
  for (float x : {-2.5f, -0.5f, 1.5f, 3.5f}) expectColour(atWorld(x, 0), {0, 0, 255, 255}, 8);
  expectColour(atWorld(0, 1.0f), {0, 0, 0, 255});
  // Half a repeat of offset swaps the stripes.
  line->material.mainTextureOffset.x = 0.5f;
  drawFrame();
  for (float x : {-3.5f, -1.5f, 0.5f, 2.5f}) expectColour(atWorld(x, 0), {0, 0, 255, 255}, 8);
}

// A picture the device refuses (wider than any texture it can make) draws as nothing, says so
// once, and is not read from disk again at every draw.
TEST_F(DrawTest, APictureTheDeviceRefusesIsReportedOnceAndNotReadAgain) {
  ASSERT_TRUE(openDevice());
  const auto file = testsupport::processTempPath("wheelshot_wide") / "Sprites/Test/wide.png";
  writePng(file, 70000, 1, [](int, int) { return 0xFFFFFFFFu; });
  engine.resources().addRoot(file.parent_path().parent_path().parent_path(), true);
  eng::LogCapture log;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(render->textures().texture("Sprites/Test/wide"), nullptr);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
  EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "cannot make a texture"));
  const eng::TextureCache::Entry* entry = render->textures().find("Sprites/Test/wide");
  ASSERT_NE(entry, nullptr) << "its size is still known";
  EXPECT_EQ(entry->width, 70000);
  std::filesystem::remove_all(file.parent_path().parent_path().parent_path());
}

TEST_F(DrawTest, FrameSavesAsPng) {
  ASSERT_TRUE(openDevice());
  makeCamera({0, 0, 1, 1});
  makeSprite("red", {1, 0, 0, 1}, {0, 0, 0}, 2.0f);
  render->draw();
  const auto file = testsupport::processTempPath("wheelshot_frame_test.png");
  ASSERT_TRUE(render->saveFrame(file));
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  EXPECT_EQ(argb->w, 100);
  EXPECT_EQ(argb->h, 200);
  auto pixel = [&](int x, int y) {
    return static_cast<std::uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x] & 0xFFFFFFu;
  };
  EXPECT_EQ(pixel(50, 100), 0xFF0000u);
  EXPECT_EQ(pixel(1, 1), 0x0000FFu);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(file);
}

}  // namespace
