#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"

namespace {

// The test scene end to end: the wheel turns its bottles through physics, the gun fires on its
// beat, the first bullet breaks a bottle into shards and the next one is in flight at 1 s.
TEST(WheelTestScene, FirstShotBreaksABottleAndTheNextIsInFlight) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::Engine engine;
  eng::AppOptions options;
  options.headless = true;
  eng::installAllModules(engine, options);
  registerGameTypes();
  engine.setTargetFrameRate(120);
  engine.random().seed(5);
  auto* render = engine.system<eng::RenderSystem>();
  eng::RenderSystem::DeviceOptions device;
  device.headless = true;
  ASSERT_TRUE(render->open(device));
  engine.loadSceneNow("WheelTest");

  EXPECT_EQ(engine.findObjectsWithTag("Destroyable").size(), 13u);
  engine.runTicks(120);
  EXPECT_EQ(engine.findObjectsWithTag("Destroyable").size(), 12u);

  int flying = 0;
  for (eng::GameObject* b : engine.findObjectsWithTag("Bullet")) {
    const float y = b->transform().position().y;
    if (y > -6.5f && y < -1.0f) ++flying;
  }
  EXPECT_EQ(flying, 1);
  bool shards = false;
  for (auto* ps : engine.findObjectsOfType<eng::ParticleSystem>()) {
    if (ps->gameObject().name == "BottleBurst" && ps->particleCount() > 0) shards = true;
  }
  EXPECT_TRUE(shards);

  render->draw();
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(render->readPixels(pixels, w, h));
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  // Every pixel is covered by the background picture or what stands on it: no camera clear
  // colour shows through at the corners or the middle.
  const std::uint32_t clear = 0xFF141A2Au;
  for (auto [x, y] :
       {std::pair{0, 0}, std::pair{539, 959}, std::pair{270, 480}, std::pair{2, 700}}) {
    EXPECT_NE(pixels[static_cast<std::size_t>(y) * w + x], clear) << x << "," << y;
  }
  render->close();
}

}  // namespace
