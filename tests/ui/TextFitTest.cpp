// A text with bestFit shrinks to its rectangle: the largest size that fits, lines broken only
// between words, the outline counted, and no smaller than its minimum.
#include <gtest/gtest.h>

#include <climits>

#include "UiTestSupport.h"

namespace {

using namespace uitest;

// A 216 x 384 screen: the canvas scale is 0.2, so 100 canvas units are 20 pixels.
class UiTextFitTest : public UiFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(openDevice(216, 384));
    auto* cam = engine.createObject("Main Camera")->addComponent<eng::Camera>();
    cam->gameObject().tag = "MainCamera";
    cam->backgroundColor = eng::Color::black();
  }

  // A white text in a `size` (canvas units) box centred on the screen.
  eng::Text* label(const std::string& words, glm::vec2 size, int fontSize) {
    auto* r = widget("label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* t = r->gameObject().addComponent<eng::Text>();
    t->text = words;
    t->fontSize = fontSize;
    t->bestFit = true;
    t->minFontSize = 10;
    return t;
  }

  struct Ink {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN, count = 0;
  };
  // Where the frame is lit (the background is black).
  Ink ink() {
    drawFrame();
    Ink k;
    for (int y = 0; y < 384; ++y) {
      for (int x = 0; x < 216; ++x) {
        const Rgb p = at(x, y);
        if (p.r + p.g + p.b < 60) continue;
        ++k.count;
        k.minX = std::min(k.minX, x);
        k.maxX = std::max(k.maxX, x);
        k.minY = std::min(k.minY, y);
        k.maxY = std::max(k.maxY, y);
      }
    }
    return k;
  }
  // The sizes of the glyphs fitted to `box` (pixels); the texture itself belongs to the cache
  // and makes way for the next fit.
  eng::UiSystem::TextTexture fitted(eng::Text& t, int maxPx, int minPx, glm::ivec2 box,
                                    int outlinePx = 0) {
    const auto* tex = ui->fittedTextTexture(t, maxPx, minPx, box, outlinePx);
    EXPECT_NE(tex, nullptr);
    return tex ? *tex : eng::UiSystem::TextTexture{};
  }
};

TEST_F(UiTextFitTest, ANumberTooWideForItsBoxShrinksOntoOneLineInsideIt) {
  // 500 x 150 units: pixels 58..158 x 177..207.
  eng::Text* t = label("2147483647", {500, 150}, 150);
  t->wrap = true;
  const Ink fit = ink();
  ASSERT_GT(fit.count, 50);
  EXPECT_GE(fit.minX, 58);
  EXPECT_LE(fit.maxX, 158);
  EXPECT_GE(fit.minY, 177);
  EXPECT_LE(fit.maxY, 207);
  EXPECT_GT(fit.maxX - fit.minX, 80) << "as large as the width allows";

  t->bestFit = false;
  const Ink wrapped = ink();
  EXPECT_GT(wrapped.maxY - wrapped.minY, 40) << "without it the digits break onto more lines";
}

TEST_F(UiTextFitTest, TheLargestSizeThatFitsIsChosenAndWordsAreNeverSplit) {
  eng::Text* t = label("GOOD LUCK", {1000, 1000}, 100);
  // Room for one word a line, two lines high: the words go on lines of their own, whole.
  const glm::ivec2 tall{90, 120};
  const auto twoLines = fitted(*t, 60, 5, tall);
  const int px = twoLines.pixelSize;
  EXPECT_LE(twoLines.fillSize.x, tall.x);
  EXPECT_LE(twoLines.fillSize.y, tall.y);
  EXPECT_GT(twoLines.fillSize.y, px * 2) << "two lines";
  const auto oneBigger = fitted(*t, px + 1, px + 1, tall);
  EXPECT_TRUE(oneBigger.fillSize.x > tall.x || oneBigger.fillSize.y > tall.y)
      << "a pixel larger does not fit, at " << px + 1;

  // The same box without wrapping keeps one line, so it has to be smaller.
  t->wrap = false;
  const auto oneLine = fitted(*t, 60, 5, tall);
  EXPECT_LT(oneLine.pixelSize, px);
  EXPECT_LE(oneLine.fillSize.x, tall.x);
  EXPECT_LT(oneLine.fillSize.y, oneLine.pixelSize * 2);

  // What fits at the full size stays at the full size; an outline takes room too.
  t->text = "GO";
  EXPECT_EQ(fitted(*t, 40, 5, tall).pixelSize, 40);
  const auto outlined = fitted(*t, 60, 5, {60, 60}, 6);
  EXPECT_LE(outlined.outlineSize.x, 60);
  EXPECT_LE(outlined.outlineSize.y, 60);
  EXPECT_LT(outlined.pixelSize, fitted(*t, 60, 5, {60, 60}).pixelSize);

  // Below the minimum it does not go: what still does not fit runs over.
  t->text = "UNBELIEVABLE UNBELIEVABLE";
  const auto floor = fitted(*t, 60, 12, {40, 20});
  EXPECT_EQ(floor.pixelSize, 12);
  EXPECT_GT(floor.fillSize.x, 40);
}

TEST_F(UiTextFitTest, AnAlignedOutlineStaysInsideItsBoxAndTheFitIsMadeOncePerText) {
  // Left-aligned with a thick outline: the outline, not the glyphs, meets the left edge.
  eng::Text* t = label("x 2147483647", {500, 150}, 150);
  t->alignment = eng::TextAnchor::MiddleLeft;
  t->outlineWidth = 15;  // 3 pixels
  t->outlineColor = {0, 0, 1, 1};
  const Ink fit = ink();
  ASSERT_GT(fit.count, 50);
  EXPECT_GE(fit.minX, 58);
  EXPECT_LE(fit.maxX, 158);
  EXPECT_GE(fit.minY, 177);
  EXPECT_LE(fit.maxY, 207);

  const int renders = ui->textRenders();
  drawFrame();
  EXPECT_EQ(ui->textRenders(), renders) << "an unchanged text keeps its fitted glyphs";
  t->text = "x 1";
  drawFrame();
  EXPECT_EQ(ui->textRenders(), renders + 1);
}

// Texts of one font at several sizes, with and without an outline, read its file once: a size
// first needed in play (a longer score shrinking) opens from memory, not from disk.
TEST_F(UiTextFitTest, AFontFileIsReadOnceForEverySizeAndOutline) {
  int fontReads = 0;
  engine.resources().setLoadListener([&](std::string_view kind, std::string_view) {
    if (kind == "font") ++fontReads;
  });
  eng::Text* t = label("123", {500, 150}, 150);
  for (const int size : {150, 90, 40}) {
    for (const float outline : {0.0f, 10.0f}) {
      SCOPED_TRACE(testing::Message() << size << " outline " << outline);
      t->fontSize = size;
      t->bestFit = false;
      t->outlineWidth = outline;
      t->outlineColor = {0, 0, 1, 1};
      EXPECT_GT(ink().count, 20) << "the text is drawn";
    }
  }
  EXPECT_EQ(fontReads, 1);
  engine.resources().setLoadListener(nullptr);
}

}  // namespace
