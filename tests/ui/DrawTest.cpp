#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/anim/AnimProperty.h"
#include "engine/ui/UiTweens.h"

namespace {

using namespace uitest;

// A 216 x 384 screen: the canvas scale is 0.2, so 100 canvas units are 20 pixels.
class UiDrawTest : public UiFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(openDevice(216, 384));
    auto* cam = engine.createObject("Main Camera")->addComponent<eng::Camera>();
    cam->gameObject().tag = "MainCamera";
    cam->backgroundColor = eng::Color::black();
  }
  // A 500 x 500 unit (100 x 100 pixel) image centred on the screen: pixels 58..158 x 142..242.
  eng::Image* centredImage(eng::Color color) {
    auto* r = widget("image", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 500});
    auto* image = r->gameObject().addComponent<eng::Image>();
    image->sprite = "Sprites/Test/white";
    image->color = color;
    return image;
  }
};

TEST_F(UiDrawTest, FilledImagesShowTheirFillAmount) {
  auto* image = centredImage({1, 0, 0, 1});
  image->imageType = eng::ImageType::Filled;
  image->fillAmount = 0.6f;
  drawFrame();
  expectRgb(at(60, 192), {255, 0, 0});
  expectRgb(at(115, 192), {255, 0, 0});  // 57 % across
  expectRgb(at(122, 192), {0, 0, 0});    // 64 % across
  image->fillOrigin = 1;
  drawFrame();
  expectRgb(at(100, 192), {255, 0, 0});  // 42 % across, filled from the right
  expectRgb(at(94, 192), {0, 0, 0});     // 36 %

  image->fillMethod = eng::FillMethod::Vertical;
  image->fillOrigin = 0;  // from the bottom: rows 242 up to 182
  drawFrame();
  expectRgb(at(108, 190), {255, 0, 0});
  expectRgb(at(108, 175), {0, 0, 0});

  // Radial from the top, clockwise: 60 % covers the right half and a tenth of the left.
  image->fillMethod = eng::FillMethod::Radial360;
  image->fillOrigin = 2;
  drawFrame();
  expectRgb(at(150, 150), {255, 0, 0});  // top right
  expectRgb(at(150, 235), {255, 0, 0});  // bottom right
  expectRgb(at(90, 238), {255, 0, 0});   // bottom left, just past half-way
  expectRgb(at(62, 160), {0, 0, 0});     // upper left
  expectRgb(at(70, 150), {0, 0, 0});
}

TEST_F(UiDrawTest, PressedButtonIsTintedAndDrawnSmaller) {
  ClickReceiver* receiver = nullptr;
  auto* b = makeButton(receiver);  // 400 x 200 units: pixels 68..148 x 172..212
  b->pressedScale = 0.8f;          // 64 x 32 pixels about the centre while pressed
  b->gameObject().getComponent<eng::Image>()->sprite = "Sprites/Test/white";
  drawFrame();
  expectRgb(at(108, 192), {255, 255, 255});
  expectRgb(at(72, 192), {255, 255, 255});

  input->queueTouchDown(1, 0, {108, 192});
  engine.runTicks(1);
  ASSERT_TRUE(b->isPressed());
  drawFrame();
  expectRgb(at(108, 192), {199, 199, 199});
  {
    SCOPED_TRACE("outside the shrunken button");
    expectRgb(at(72, 192), {0, 0, 0});
  }

  b->interactable = false;
  engine.runTicks(1);
  drawFrame();
  SCOPED_TRACE("disabled: grey at half alpha, full size");
  expectRgb(at(72, 192), {99, 99, 99});
}

TEST_F(UiDrawTest, GroupsAndFadesMultiplyAlpha) {
  auto* image = centredImage({1, 1, 1, 1});
  auto* group = canvas->gameObject().addComponent<eng::CanvasGroup>();
  group->alpha = 0.5f;
  drawFrame();
  expectRgb(at(108, 192), {128, 128, 128});

  group->alpha = 1.0f;
  eng::tween::fade(*image, 0.0f, 1.0f).setEase(eng::Ease::Linear);
  engine.runTicks(60);
  EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
  drawFrame();
  expectRgb(at(108, 192), {128, 128, 128}, 6);
  EXPECT_EQ(eng::tween::complete(image, false), 1) << "the widget is the tween's target";
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);

  // Screen animations reach the group's alpha first, a lone graphic's otherwise.
  eng::AnimSetter setGroup = eng::AnimProperties::bind("alpha", canvas->gameObject());
  ASSERT_TRUE(setGroup);
  setGroup(eng::AnimValue(0.25f));
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  eng::AnimSetter setImage = eng::AnimProperties::bind("alpha", image->gameObject());
  ASSERT_TRUE(setImage);
  setImage(eng::AnimValue(0.75f));
  EXPECT_FLOAT_EQ(image->color.a, 0.75f);
}

TEST_F(UiDrawTest, TextIsDrawnInItsColourAndRenderedAgainOnlyWhenItsShapeChanges) {
  auto* r = widget("label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 400});
  auto* text = r->gameObject().addComponent<eng::Text>();
  text->text = "\xE2\x88\x9E";  // the infinity sign, as the bullet counter shows it
  text->fontSize = 300;
  text->color = {0, 1, 0, 1};
  drawFrame();
  ASSERT_EQ(ui->textRenders(), 1);
  int green = 0;
  for (int y = 152; y < 232; ++y) {
    for (int x = 8; x < 208; ++x) {
      const Rgb p = at(x, y);
      if (p.g > 200 && p.r < 30 && p.b < 30) ++green;
      EXPECT_EQ(p.r, 0);
    }
  }
  EXPECT_GT(green, 100) << "the glyph was drawn";

  eng::tween::color(*text, {1, 1, 1, 1}, 0.1f);
  engine.runTicks(20);
  drawFrame();
  EXPECT_EQ(ui->textRenders(), 1) << "a colour change reuses the glyphs";
  text->text = "x 12";
  drawFrame();
  EXPECT_EQ(ui->textRenders(), 2);
  text->fontSize = 90;
  drawFrame();
  EXPECT_EQ(ui->textRenders(), 3);
  engine.destroy(&text->gameObject());
  engine.runTicks(1);
  drawFrame();
  EXPECT_EQ(ui->textRenders(), 3);
}

// Glyphs of texts that fit lie on one shared page: labels between pictures of one texture go
// out in two draws however many there are, each showing its own glyphs; the room of glyphs
// made again is used again, and glyphs too big for the page keep a texture of their own.
TEST_F(UiDrawTest, TextsShareAPageOfGlyphsAndGoOutWithFewDraws) {
  struct Row {
    const char* text;
    eng::Color colour;
    float outline;
  };
  const Row rows[] = {{"A1", {1, 0, 0, 1}, 0}, {"B2", {0, 1, 0, 1}, 0}, {"C3", {0, 0, 1, 1}, 10}};
  std::vector<eng::Text*> labels;
  for (int i = 0; i < 3; ++i) {
    const float y = 600.0f - 400.0f * static_cast<float>(i);
    auto* picture = centredImage({1, 1, 1, 1})->gameObject().getComponent<eng::UiRect>();
    picture->anchoredPosition = {-300, y};
    picture->sizeDelta = {200, 200};
    auto* r = widget("label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, y}, {400, 200});
    auto* text = r->gameObject().addComponent<eng::Text>();
    text->text = rows[i].text;
    text->fontSize = 100;
    text->color = rows[i].colour;
    text->outlineWidth = rows[i].outline;
    text->outlineColor = rows[i].colour;
    labels.push_back(text);
  }
  // A label's box in pixels: 80 x 40, its centre at (168, 72 + 80 i).
  const auto shown = [&](int i) {
    int n = 0;
    for (int y = 52 + 80 * i; y < 92 + 80 * i; ++y) {
      for (int x = 128; x < 208; ++x) {
        const Rgb p = at(x, y);
        const eng::Color& c = rows[i].colour;
        if ((p.r > 200) == (c.r > 0) && (p.g > 200) == (c.g > 0) && (p.b > 200) == (c.b > 0)) ++n;
      }
    }
    return n;
  };
  drawFrame();
  EXPECT_EQ(render->lastDrawCalls(), 2) << "the pictures, then every label";
  EXPECT_EQ(ui->glyphPages(), 1);
  EXPECT_EQ(ui->glyphsOnPages(), 4) << "three texts, one with an outline";
  for (int i = 0; i < 3; ++i) EXPECT_GT(shown(i), 20) << rows[i].text;

  for (int n = 0; n < 200; ++n) {
    labels[0]->text = std::to_string(n * 7919);
    drawFrame();
  }
  EXPECT_EQ(ui->glyphPages(), 1) << "the room of glyphs made again is used again";
  EXPECT_EQ(ui->glyphsOnPages(), 4);
  EXPECT_GT(shown(0), 20);

  engine.destroy(&labels[2]->gameObject());
  engine.runTicks(1);
  drawFrame();
  EXPECT_EQ(ui->glyphsOnPages(), 2);

  // 400 pixels tall: more than a shelf of a 512 pixel page.
  labels[1]->fontSize = 2000;
  labels[1]->gameObject().getComponent<eng::UiRect>()->sizeDelta = {1000, 2500};
  drawFrame();
  EXPECT_EQ(ui->glyphsOnPages(), 1) << "the large one has a texture of its own";
  EXPECT_EQ(ui->glyphPages(), 1);
}

}  // namespace
