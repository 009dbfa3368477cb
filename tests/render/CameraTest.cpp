#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace {

using namespace rendertest;

class CameraTest : public RenderFixture {};

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  render->setScreenSize(540, 960);
  auto* cam = makeCamera();
  cam->transform().setLocalPosition({3, -2, -10});
  // Half-height 10 on a 960 pixel screen: 48 pixels per unit, 11.25 units across.
  EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 48.0f);
  expectNear(cam->worldToScreenPoint({3, -2, 0}), {270, 480, 10});
  expectNear(cam->screenToWorldPoint({0, 0, 10}), {3 - 5.625f, -12, 0});
  expectNear(cam->viewportToWorldPoint({1, 1, 10}), {3 + 5.625f, 8, 0});
  expectNear(cam->worldToViewportPoint({3, 8, 0}), {0.5f, 1.0f, 10});
  // Screen y runs up, drawing pixels run down.
  EXPECT_FLOAT_EQ(cam->worldToPixel({3, 8, 0}).y, 0.0f);
  for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(-7, -11, 0), glm::vec3(1.25f, 4.2f, 0)}) {
    expectNear(cam->screenToWorldPoint(cam->worldToScreenPoint(p)), p);
    expectNear(cam->viewportToWorldPoint(cam->worldToViewportPoint(p)), p);
  }
  const eng::Bounds view = cam->viewBounds();
  expectNear(view.center, {3, -2, -10});
  expectNear(view.size, {11.25f, 20, 0});
  // A resized screen changes the width of the view, never its height.
  render->setScreenSize(1080, 960);
  EXPECT_NEAR(cam->viewBounds().size.x, 22.5f, 1e-4f);
  EXPECT_NEAR(cam->viewBounds().size.y, 20.0f, 1e-4f);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneWhenThereIsOne) {
  auto* plain = engine.createObject("plain")->addComponent<eng::Camera>();
  EXPECT_EQ(render->mainCamera(), plain);
  auto* tagged = makeCamera();
  EXPECT_EQ(render->mainCamera(), tagged);
  tagged->gameObject().setActive(false);
  EXPECT_EQ(render->mainCamera(), plain);
  engine.destroyImmediate(&plain->gameObject());
  EXPECT_EQ(render->mainCamera(), nullptr);
}

// Counts what the camera tells its object.
class ViewWatcher : public eng::Component {
 public:
  int visible = 0;
  int invisible = 0;
  void onBecameVisible() override { ++visible; }
  void onBecameInvisible() override { ++invisible; }
};

TEST_F(CameraTest, AnObjectIsToldOnceWhenItEntersAndOnceWhenItLeaves) {
  makeCamera();  // 540 x 960 before a device opens: x within 5.625, y within 10
  auto* s = makeSprite("bottle", {1, 1, 1, 1}, {0, 0, 0}, 1.0f);
  auto* w = s->gameObject().addComponent<ViewWatcher>();
  auto* outside = makeSprite("outside", {1, 1, 1, 1}, {0, -11.6f, 0}, 1.0f);
  auto* wo = outside->gameObject().addComponent<ViewWatcher>();

  engine.tick();  // a new renderer inside the view is told at its first check
  EXPECT_EQ(w->visible, 1);
  EXPECT_EQ(wo->visible + wo->invisible, 0);  // one that starts outside hears nothing
  engine.runTicks(5);
  EXPECT_EQ(w->visible, 1);

  s->transform().setLocalPosition({0, -10.4f, 0});  // its top edge still inside
  engine.tick();
  EXPECT_EQ(w->invisible, 0);
  s->transform().setLocalPosition({0, -10.6f, 0});
  engine.runTicks(5);
  EXPECT_EQ(w->invisible, 1);
  EXPECT_EQ(w->visible, 1);

  outside->transform().setLocalPosition({0, -9, 0});
  engine.tick();
  EXPECT_EQ(wo->visible, 1);

  // Disabling the renderer hides it; an emptied picture has nothing to see.
  outside->setEnabled(false);
  engine.tick();
  EXPECT_EQ(wo->invisible, 1);
  outside->setEnabled(true);
  engine.tick();
  EXPECT_EQ(wo->visible, 2);
  outside->sprite.clear();
  engine.tick();
  EXPECT_EQ(wo->invisible, 2);
  EXPECT_EQ(w->visible, 1);
  EXPECT_EQ(w->invisible, 1);
}

TEST_F(CameraTest, AHookMayDestroyTheObjectItIsToldAbout) {
  makeCamera();
  class SelfDestroy : public eng::Component {
   public:
    void onBecameInvisible() override { eng::engine().destroy(&gameObject()); }
  };
  auto* s = makeSprite("bullet", {1, 1, 1, 1}, {0, 0, 0}, 1.0f);
  s->gameObject().addComponent<SelfDestroy>();
  eng::Ref<eng::GameObject> ref(&s->gameObject());
  engine.tick();
  s->transform().setLocalPosition({20, 0, 0});
  engine.tick();
  EXPECT_TRUE(ref.isNull());
  engine.runTicks(3);
}

}  // namespace
