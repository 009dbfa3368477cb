#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/LogCapture.h"

namespace {

using namespace uitest;

// The button covers screen pixels 340..740 x 860..1060 on the 1080 x 1920 screen.
constexpr glm::vec2 kOnButton{540, 960};
constexpr glm::vec2 kBesideButton{800, 960};

class UiButtonTest : public UiFixture {
 protected:
  UiButtonTest() {
    button = makeButton(receiver);
    probe = engine.createObject("Probe")->addComponent<OverUiProbe>();
    // Scripted fingers take the lowest free id, as real ones do: the first touch is finger 0.
    probe->finger = 0;
  }
  eng::Button* button = nullptr;
  ClickReceiver* receiver = nullptr;
  OverUiProbe* probe = nullptr;
};

TEST_F(UiButtonTest, TouchOnButtonPressesItAndIsOverTheUiInItsFirstTick) {
  input->queueTouchDown(1, 3, kOnButton);
  input->queueTouchUp(4, 3, kOnButton);
  engine.runTicks(1);
  EXPECT_TRUE(button->isPressed());
  ASSERT_EQ(probe->over.size(), 1u);
  EXPECT_TRUE(probe->began[0]);
  EXPECT_TRUE(probe->over[0]) << "a game component asked in the tick the touch began";
  engine.runTicks(2);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(receiver->clicks, 0) << "no click while the finger is held";
  engine.runTicks(1);
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(receiver->clicks, 1);
  engine.runTicks(5);
  EXPECT_EQ(receiver->clicks, 1);
  EXPECT_EQ(probe->over, std::vector<bool>(4, true));
}

TEST_F(UiButtonTest, TheTopCanvasTakesTheTouchAsCanvasesComeGoAndChangeOrder) {
  // Three canvases each covered by one picture; the button's canvas is "base".
  const auto cover = [&](const std::string& name, int order) {
    auto* c = engine.createObject(name)->addComponent<eng::Canvas>();
    c->sortingOrder = order;
    auto* o = engine.createObject(name + " cover", &c->transform());
    auto* r = o->addComponent<eng::UiRect>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    return std::pair{c, static_cast<eng::Graphic*>(o->addComponent<eng::Image>())};
  };
  auto [low, lowCover] = cover("low", -1);
  auto [high, highCover] = cover("high", 1);
  eng::Graphic* base = button->gameObject().getComponent<eng::Graphic>();
  const auto top = [&] { return ui->raycast(kOnButton); };

  EXPECT_EQ(top(), highCover);
  high->sortingOrder = -2;
  EXPECT_EQ(top(), base) << "the base canvas is on top of both now";
  low->sortingOrder = 5;
  EXPECT_EQ(top(), lowCover);
  low->gameObject().setActive(false);
  EXPECT_EQ(top(), base);
  low->gameObject().setActive(true);
  low->setEnabled(false);
  EXPECT_EQ(top(), base) << "a disabled canvas is not drawn";
  low->setEnabled(true);
  // Inside another canvas a canvas is part of that one: it goes with the base's order.
  low->transform().setParent(&canvas->transform(), false);
  EXPECT_EQ(top(), lowCover) << "drawn after the button, its sibling";
  high->sortingOrder = 3;
  EXPECT_EQ(top(), highCover);
  engine.destroy(&high->gameObject());
  engine.tick();
  EXPECT_EQ(top(), lowCover);
  auto [newest, newestCover] = cover("newest", 0);
  EXPECT_EQ(top(), newestCover) << "same order as the base: the later canvas is on top";
}

TEST_F(UiButtonTest, TouchBesideTheButtonIsNotOverTheUiAndPressesNothing) {
  input->queueTap(1, kBesideButton, 2, 3);
  engine.runTicks(1);
  EXPECT_FALSE(button->isPressed());
  ASSERT_EQ(probe->over.size(), 1u);
  EXPECT_FALSE(probe->over[0]);
  engine.runTicks(4);
  EXPECT_EQ(receiver->clicks, 0);
  EXPECT_FALSE(ui->isPointerOverUi(0)) << "a finger that is not down is over nothing";
}

TEST_F(UiButtonTest, ThatCannotBeClickedStillKeepsTouchesOffThePlayfield) {
  struct Case {
    const char* name;
    bool interactable, groupInteractable, enabled;
  };
  const Case cases[] = {
      {"not interactable", false, true, true},
      {"in a group that is not interactable", true, false, true},
      {"disabled component", true, true, false},
  };
  std::int64_t tick = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button->interactable = c.interactable;
    button->setEnabled(c.enabled);
    auto* group = canvas->gameObject().getComponent<eng::CanvasGroup>();
    if (!group) group = canvas->gameObject().addComponent<eng::CanvasGroup>();
    group->interactable = c.groupInteractable;
    probe->over.clear();
    input->queueTap(tick, kOnButton, 2, 3);
    engine.runTicks(1);
    EXPECT_FALSE(button->isPressed());
    engine.runTicks(4);
    tick += 5;
    EXPECT_EQ(receiver->clicks, 0);
    button->click();
    EXPECT_EQ(receiver->clicks, 0) << "nor from code";
    ASSERT_FALSE(probe->over.empty());
    EXPECT_TRUE(probe->over[0]);
  }
}

TEST_F(UiButtonTest, SlidingOffBeforeLiftingDoesNotClick) {
  input->queueTouchDown(1, 3, kOnButton);
  input->queueTouchMove(2, 3, kBesideButton);
  input->queueTouchUp(3, 3, kBesideButton);
  engine.runTicks(1);
  EXPECT_TRUE(button->isPressed());
  engine.runTicks(1);
  EXPECT_FALSE(button->isPressed()) << "the pressed look goes when the finger leaves";
  engine.runTicks(2);
  EXPECT_EQ(receiver->clicks, 0);
}

TEST_F(UiButtonTest, AGraphicOnTopCatchesTheTouchUnlessItLetsTouchesThrough) {
  // A full-screen curtain above the button, drawn later so hit first.
  auto* curtain = widget("curtain", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* image = curtain->gameObject().addComponent<eng::Image>();
  EXPECT_EQ(ui->buttonAt(kOnButton), nullptr);
  EXPECT_NE(ui->raycast(kBesideButton), nullptr);

  image->raycastTarget = false;
  EXPECT_EQ(ui->buttonAt(kOnButton), button);
  image->raycastTarget = true;
  curtain->gameObject().addComponent<eng::CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(ui->buttonAt(kOnButton), button);
  EXPECT_EQ(ui->raycast(kBesideButton), nullptr);
  curtain->gameObject().setActive(false);
  EXPECT_EQ(ui->buttonAt(kOnButton), button);
}

TEST_F(UiButtonTest, ClickRunsEveryHandlerEvenWhenOneThrows) {
  int listened = 0;
  button->onClick.insert(button->onClick.begin(), {&receiver->gameObject(), "", "Fails"});
  button->addListener([&] { ++listened; });
  eng::LogCapture log;
  input->queueTap(1, kOnButton, 1, 3);
  engine.runTicks(3);
  EXPECT_EQ(receiver->clicks, 1);
  EXPECT_EQ(listened, 1);
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "ClickReceiver.Fails failed: handler broke"));
}

TEST_F(UiButtonTest, TwoFingersPressTwoButtonsOnTheirOwn) {
  ClickReceiver* other = nullptr;
  auto* second = makeButton(other);
  second->gameObject().getComponent<eng::UiRect>()->anchoredPosition = {0, -400};  // y 1260..1460
  input->queueTouchDown(1, 3, kOnButton);
  input->queueTouchDown(2, 4, {540, 1360});
  input->queueTouchUp(3, 4, {540, 1360});
  engine.runTicks(2);
  EXPECT_TRUE(button->isPressed());
  EXPECT_TRUE(second->isPressed());
  engine.runTicks(2);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(other->clicks, 1);
  EXPECT_EQ(receiver->clicks, 0);
}

TEST_F(UiButtonTest, ClickBoundInATemplateReachesTheNamedOperation) {
  const eng::Json tree = eng::Json::parse(R"({
    "name": "Hud", "components": [{"type": "Canvas"}, {"type": "ClickReceiver"}],
    "children": [{"name": "Ok", "components": [
      {"type": "UiRect", "sizeDelta": [400, 200]}, {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": "", "component": "ClickReceiver", "operation": "Clicked"}]}]}]})");
  eng::GameObject* hud = engine.instantiateJson(tree);
  canvas->gameObject().setActive(false);
  auto* ok = hud->transform().find("Ok")->gameObject().getComponent<eng::Button>();
  ASSERT_NE(ok, nullptr);
  input->queueTap(1, kOnButton, 1, 3);
  engine.runTicks(3);
  EXPECT_EQ(hud->getComponent<ClickReceiver>()->clicks, 1);

  // A copy of the whole canvas calls its own receiver.
  eng::GameObject* copy = engine.clone(*hud);
  hud->setActive(false);
  input->queueTap(4, kOnButton, 1, 3);
  engine.runTicks(3);
  EXPECT_EQ(copy->getComponent<ClickReceiver>()->clicks, 2) << "copied at 1, then clicked";
  EXPECT_EQ(hud->getComponent<ClickReceiver>()->clicks, 1);

  EXPECT_THROW(engine.instantiateJson(eng::Json::parse(R"({"name": "Bad", "components": [
      {"type": "Button", "onClick": [{"target": "", "component": "ClickReceiver",
                                      "operation": "Nope"}]}]})")),
               eng::ContentError);
}

// A button shown a moment ago is not pressed by a touch that begins on it in its first
// `armSeconds` (it still keeps that touch off the playfield), nor by one that began before it
// was shown; a touch that begins later presses it.
TEST_F(UiButtonTest, AButtonJustShownTakesNoTouchThatBeganTooEarly) {
  button->armSeconds = 0.4f;
  struct Case {
    const char* name;
    int downAfterShown;  // ticks from showing the button to the finger going down
    int clicks;
  };
  const Case cases[] = {
      {"down before it was shown, lifted on it", -5, 0},
      {"down in its first tick", 1, 0},
      {"down a fifth of a second after", 24, 0},
      {"down just short of 0.4 s", 47, 0},
      {"down half a second after", 60, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button->gameObject().setActive(false);
    engine.runTicks(2);
    const std::int64_t now = engine.time().frameCount;
    const std::int64_t shownAt = now + (c.downAfterShown < 0 ? -c.downAfterShown : 0) + 1;
    const std::int64_t down = shownAt + c.downAfterShown;
    input->queueTouchDown(down, 3, kOnButton);
    input->queueTouchUp(down + 10, 3, kOnButton);
    const int before = receiver->clicks;
    probe->over.clear();
    while (engine.time().frameCount < shownAt) engine.tick();
    button->gameObject().setActive(true);
    while (engine.time().frameCount < down + 12) engine.tick();
    EXPECT_EQ(receiver->clicks - before, c.clicks);
    if (c.downAfterShown > 0) {
      ASSERT_FALSE(probe->over.empty());
      EXPECT_TRUE(probe->over[0]) << "the touch never reaches the playfield";
    }
  }
  // A press by name is not a finger: it is not held back.
  button->gameObject().setActive(false);
  button->gameObject().setActive(true);
  const int before = receiver->clicks;
  button->click();
  EXPECT_EQ(receiver->clicks - before, 1);
}

// A place held for a while is over the UI for a touch that begins there, presses nothing, and
// lets touches through again once the time is up; places beside it are not held.
TEST_F(UiButtonTest, AHeldPlaceKeepsTouchesOffThePlayfieldForItsTime) {
  button->gameObject().setActive(false);
  engine.tick();
  const eng::UiRectArea area{{300.0f, 800.0f}, {200.0f, 100.0f}};
  ui->holdTouches(area, 0.5);
  struct Case {
    const char* name;
    glm::vec2 at;
    int afterTicks;  // from holding the place to the finger going down
    bool over;
  };
  const Case cases[] = {
      {"inside, at once", {400.0f, 850.0f}, 1, true},
      {"beside it", {520.0f, 850.0f}, 4, false},
      {"inside, near the end", {310.0f, 890.0f}, 55, true},
      {"inside, when the time is up", {400.0f, 850.0f}, 62, false},
  };
  const std::int64_t heldAt = engine.time().frameCount;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probe->over.clear();
    const std::int64_t down = heldAt + c.afterTicks;
    ASSERT_GT(down, engine.time().frameCount) << "the cases go forward in time";
    input->queueTap(down, c.at, 1, 3);
    while (engine.time().frameCount < down) engine.tick();
    // The answer in the tick this touch began (the last one listed).
    ASSERT_FALSE(probe->began.empty());
    ASSERT_TRUE(probe->began.back());
    EXPECT_EQ(probe->over.back(), c.over);
  }
  EXPECT_EQ(receiver->clicks, 0);
}

}  // namespace
