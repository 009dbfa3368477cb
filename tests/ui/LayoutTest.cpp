#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"

namespace {

using namespace uitest;

struct LayoutCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
  // Expected screen rectangles (pixels, origin top left) on 1080 x 1920 and on 540 x 1200.
  eng::UiRectArea tall, small;
};

class UiLayoutTest : public UiFixture {};

void expectArea(const eng::UiRectArea& got, const eng::UiRectArea& want, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(got.min.x, want.min.x, 0.01f);
  EXPECT_NEAR(got.min.y, want.min.y, 0.01f);
  EXPECT_NEAR(got.size.x, want.size.x, 0.01f);
  EXPECT_NEAR(got.size.y, want.size.y, 0.01f);
}

// 540 x 1200 keeps the 1080 reference width at scale 0.5, so the canvas is 1080 x 2400 units.
TEST_F(UiLayoutTest, AnchorsAndPivotsPlaceRectanglesOnTwoScreens) {
  const LayoutCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {{440, 910}, {200, 100}},
       {{220, 575}, {100, 50}}},
      {"top left corner",
       {0, 1},
       {0, 1},
       {0, 1},
       {20, -30},
       {300, 80},
       {{20, 30}, {300, 80}},
       {{10, 15}, {150, 40}}},
      {"bottom strip",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 50},
       {-100, 120},
       {{50, 1750}, {980, 120}},
       {{25, 1115}, {490, 60}}},
      {"stretched, pivot bottom right",
       {0, 0},
       {1, 1},
       {1, 0},
       {-10, 10},
       {-40, -40},
       {{30, 30}, {1040, 1880}},
       {{15, 15}, {520, 1180}}},
  };
  std::vector<eng::UiRect*> rects;
  for (const LayoutCase& c : cases) {
    rects.push_back(widget(c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size));
  }
  // A child pinned to the top right corner of the centred one.
  auto* child = widget("child", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20}, &rects[0]->gameObject());

  ui->layout();
  for (std::size_t i = 0; i < rects.size(); ++i) {
    expectArea(rects[i]->screenRect(), cases[i].tall, cases[i].name);
  }
  expectArea(child->screenRect(), {{590, 910}, {50, 20}}, "child, tall screen");

  setScreen(540, 1200);
  ui->layout();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(canvas->size().y, 2400.0f);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    expectArea(rects[i]->screenRect(), cases[i].small, cases[i].name);
  }
  expectArea(child->screenRect(), {{295, 575}, {25, 10}}, "child, small screen");
}

TEST_F(UiLayoutTest, ScaleMatchesWidthHeightOrBetween) {
  const glm::vec2 screen{540, 1200};  // width ratio 0.5, height ratio 0.625
  const struct {
    float match, scale;
  } cases[] = {{0.0f, 0.5f}, {1.0f, 0.625f}, {0.5f, std::sqrt(0.5f * 0.625f)}};
  for (const auto& c : cases) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFor(screen), c.scale, 1e-5f) << "match " << c.match;
  }
}

TEST_F(UiLayoutTest, MovingTheTransformMovesTheWidgetAndSurvivesAResize) {
  auto* r = widget("w", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {40, 40});
  ui->layout();
  // World positions are screen pixels with y up: put the widget's pivot at (300, 500).
  r->transform().setPosition({300, 500, 0});
  ui->layout();
  EXPECT_NEAR(r->anchoredPosition.x, 300.0f, 1e-3f);
  EXPECT_NEAR(r->anchoredPosition.y, 500.0f, 1e-3f);
  expectArea(r->screenRect(), {{280, 1920 - 520}, {40, 40}}, "moved");
  // The offset from the bottom left anchor is kept in canvas units on another screen.
  setScreen(540, 960);
  ui->layout();
  expectArea(r->screenRect(), {{140, 960 - 260}, {20, 20}}, "resized");
}

TEST_F(UiLayoutTest, AHiddenWidgetIsPlacedForTheCurrentScreenBeforeItIsTouched) {
  // Two like panels, one hidden while the screen changes and its child is moved.
  const auto makePanel = [&](const std::string& name) {
    auto* panel = widget(name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
    auto* child = widget(name + " child", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {300, 100},
                         &panel->gameObject());
    child->gameObject().addComponent<eng::Image>();
    return child;
  };
  eng::UiRect* shown = makePanel("shown");
  eng::UiRect* hidden = makePanel("hidden");
  engine.tick();
  expectArea(hidden->screenRect(), shown->screenRect(), "before");
  eng::GameObject& panel = hidden->transform().parent()->gameObject();
  panel.setActive(false);
  setScreen(540, 1200);
  engine.tick();
  {
    glm::vec3 p = hidden->transform().localPosition();
    p.x -= 50.0f;
    hidden->transform().setLocalPosition(p);
  }
  {
    glm::vec3 p = shown->transform().localPosition();
    p.x -= 50.0f;
    shown->transform().setLocalPosition(p);
  }
  engine.tick();
  panel.setActive(true);
  // A touch in the first tick it shows finds it where it belongs now.
  const glm::vec2 centre = shown->screenRect().center();
  input->queueTouchDown(engine.time().frameCount + 1, 1, centre);
  engine.tick();
  expectArea(hidden->screenRect(), shown->screenRect(), "shown again");
  EXPECT_EQ(ui->raycast(centre), hidden->gameObject().getComponent<eng::Graphic>());
  EXPECT_TRUE(ui->isPointerOverUi(0));
}

TEST_F(UiLayoutTest, WidgetOverAWorldPointSitsOnTheCameraProjection) {
  auto* camObject = engine.createObject("Main Camera");
  camObject->tag = "MainCamera";
  camObject->transform().setLocalPosition({0, 0, -10});
  camObject->addComponent<eng::Camera>()->orthographicSize = 9.6f;  // 100 px per unit
  auto* r = widget("over wheel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  ui->layout();
  ui->placeOverWorldPoint(r->transform(), {2.0f, 4.2f, 0.0f});
  ui->layout();
  const eng::UiRectArea s = r->screenRect();
  EXPECT_NEAR(s.center().x, 540.0f + 200.0f, 0.05f);
  EXPECT_NEAR(s.center().y, 960.0f - 420.0f, 0.05f);
}

TEST_F(UiLayoutTest, TemplateWidgetsReadTheirFields) {
  const eng::Json tree = eng::Json::parse(R"({
    "name": "Hud", "components": [{"type": "Canvas", "referenceResolution": [720, 1280]}],
    "children": [{"name": "Label", "components": [
      {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
       "anchoredPosition": [0, -10], "sizeDelta": [-20, 60]},
      {"type": "Text", "text": "x \u221e", "fontSize": 90, "alignment": "UpperRight",
       "color": "#B32710", "outlineWidth": 2}]},
     {"name": "Bar", "components": [
      {"type": "UiRect"},
      {"type": "Image", "sprite": "Sprites/Test/atlas", "imageType": "Filled",
       "fillMethod": "Radial360", "fillAmount": 0.25,
       "spriteRect": {"x": 128, "y": 0, "width": 64, "height": 64},
       "material": {"shader": "UI/Unlit/Flowlight"}}]}]})");
  eng::GameObject* hud = engine.instantiateJson(tree);
  auto* text = hud->transform().find("Label")->gameObject().getComponent<eng::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "x \xE2\x88\x9E");
  EXPECT_EQ(text->alignment, eng::TextAnchor::UpperRight);
  EXPECT_EQ(text->color, *eng::Color::parseHtml("#B32710"));
  auto* image = hud->transform().find("Bar")->gameObject().getComponent<eng::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->imageType, eng::ImageType::Filled);
  EXPECT_EQ(image->fillMethod, eng::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(image->spriteRect.x, 128.0f);
  EXPECT_EQ(image->material.shader, "UI/Unlit/Flowlight");

  // A copy is a live widget of its own.
  eng::GameObject* copy = engine.clone(text->gameObject(), text->transform().parent());
  auto* copied = copy->getComponent<eng::Text>();
  copied->text = "+10";
  EXPECT_EQ(text->text, "x \xE2\x88\x9E");
  EXPECT_EQ(copied->fontSize, 90);

  EXPECT_THROW(engine.instantiateJson(eng::Json::parse(
                   R"({"name": "Bad", "components": [{"type": "Text", "alignment": "Middle"}]})")),
               eng::ContentError);
}

}  // namespace
