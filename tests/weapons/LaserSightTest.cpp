// The laser sight: a real ray cast in the physics world every frame, and the beam drawn to the
// breakable target it meets.
#include <gtest/gtest.h>

#include "WeaponsFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/PhysicsLayers.h"
#include "game/weapons/PreFrameRaycast.h"
#include "game/weapons/pointerCtrl.h"

namespace weaponstest {
namespace {

// A sight at the origin looking up, with its beam and marker, and two boxes above it.
class LaserSight : public WeaponsFixture {
 protected:
  eng::GameObject* sight = nullptr;
  eng::GameObject* marker = nullptr;
  eng::LineRenderer* line = nullptr;
  pointerCtrl* beam = nullptr;

  void build(bool withRaycast = true) {
    sight = engine_.createObject("Laser");
    line = sight->addComponent<eng::LineRenderer>();
    line->positions = {glm::vec3(0.0f), glm::vec3(0.0f, 20.0f, 0.0f)};
    if (withRaycast) sight->addComponent<PreFrameRaycast>();
    marker = engine_.createObject("Pointer", &sight->transform());
    marker->addComponent<eng::SpriteRenderer>()->setEnabled(false);
    beam = sight->addComponent<pointerCtrl>();
    beam->pointer = marker;
  }

  // A 2 x 2 box whose lower edge is `lowEdge` above the origin.
  eng::GameObject* box(const char* name, float x, float lowEdge, const char* tag) {
    eng::GameObject* o = engine_.createObject(name);
    o->tag = tag;
    o->transform().setLocalPosition(glm::vec3(x, lowEdge + 1.0f, 0.0f));
    o->addComponent<eng::BoxCollider2D>()->size = {2.0f, 2.0f};
    return o;
  }
};

TEST_F(LaserSight, ABreakableTargetDrawsTheBeamToItsHitWithTheTextureStretched) {
  build();
  box("Bottle", 0.0f, 25.0f, "Destroyable");
  engine_.runTicks(3);
  const eng::RaycastHit2D hit = sight->getComponent<PreFrameRaycast>()->GetHitInfo();
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 25.0f, 1e-3f);
  EXPECT_NEAR(line->material.mainTextureScale.x, 2.5f, 1e-4f) << "one repeat per 10 units";
  EXPECT_FLOAT_EQ(line->material.mainTextureScale.y, 1.0f);
  EXPECT_NEAR(line->getPosition(1).y, 25.0f, 1e-3f);
  EXPECT_NEAR(marker->transform().position().y, 25.0f, 1e-3f);
  EXPECT_TRUE(marker->getComponent<eng::SpriteRenderer>()->enabled());
}

TEST_F(LaserSight, TheFarEndIsTheFirstThingABulletWouldMeetEveryFrame) {
  build();
  box("Bottle", 0.0f, 25.0f, "Destroyable");
  box("Wall", 6.0f, 4.0f, "Untagged");
  // A bullet in flight right above the sight: the next shot passes it, and so does the ray.
  eng::GameObject* flying = box("Bullet", 0.0f, 10.0f, "Bullet");
  flying->layer = PhysicsLayers::Bullets;

  struct Case {
    const char* what;
    float x;
    float endY;  // the far end's height; 0 for a beam that runs out of view
    bool marked;
  } cases[] = {
      {"over the bottle, past the bullet", 0.0f, 25.0f, true},
      {"over the wall, which is no target", 6.0f, 4.0f, true},
      {"over nothing at all", -6.0f, 0.0f, false},
      {"back over the bottle", 0.0f, 25.0f, true},
  };
  for (const Case& c : cases) {
    sight->transform().setLocalPosition(glm::vec3(c.x, 1.0f, 0.0f));
    engine_.tick();
    EXPECT_NEAR(line->getPosition(0).x, c.x, 1e-4f) << c.what;
    EXPECT_NEAR(line->getPosition(1).x, c.x, 1e-3f) << c.what;
    if (c.marked) {
      EXPECT_NEAR(line->getPosition(1).y, c.endY, 1e-3f) << c.what;
      EXPECT_NEAR(line->material.mainTextureScale.x, (c.endY - 1.0f) * 0.1f, 1e-4f) << c.what;
      EXPECT_NEAR(marker->transform().position().y, c.endY, 1e-3f) << c.what;
    } else {
      EXPECT_NEAR(line->getPosition(1).y, 1.0f + pointerCtrl::kOutOfView, 1e-3f) << c.what;
    }
    EXPECT_EQ(marker->getComponent<eng::SpriteRenderer>()->enabled(), c.marked) << c.what;
  }
}

TEST_F(LaserSight, TheTextureScrollsBySpeedAndDirection) {
  struct Case {
    float aniDir, scrollSpeed;
  } cases[] = {{1.0f, 0.5f}, {-1.0f, 0.5f}, {1.0f, 2.0f}};
  for (const Case& c : cases) {
    build();
    beam->aniDir = c.aniDir;
    beam->scrollSpeed = c.scrollSpeed;
    engine_.tick();  // the first pass starts the beam
    const float before = line->material.mainTextureOffset.x;
    engine_.runTicks(120);
    EXPECT_NEAR(line->material.mainTextureOffset.x - before, c.aniDir * c.scrollSpeed, 1e-3f)
        << c.aniDir << " " << c.scrollSpeed;
    EXPECT_FLOAT_EQ(line->material.mainTextureOffset.y, 0.0f);
    engine_.destroyImmediate(sight);
  }
}

TEST_F(LaserSight, WithoutARayCastItSaysSoAndStillScrollsAndFollows) {
  build(false);
  eng::LogCapture log;
  sight->transform().setLocalPosition(glm::vec3(2.0f, 3.0f, 0.0f));
  engine_.runTicks(3);
  int said = 0;
  for (const auto& l : log.lines()) said += l.text == "raycast is null" ? 1 : 0;
  EXPECT_EQ(said, 3) << "once a frame";
  EXPECT_GT(line->material.mainTextureOffset.x, 0.0f);
  EXPECT_NEAR(line->getPosition(0).x, 2.0f, 1e-4f);
  EXPECT_NEAR(line->getPosition(1).y, 20.0f, 1e-4f) << "the far end is left alone";
}

}  // namespace
}  // namespace weaponstest
