// The game in windows of phone, tall phone, tablet and desktop shapes: it keeps its design
// resolution, letterboxes with black bars (never stretched), keeps the gun, the HUD controls
// and the score on screen, and a touch or a click where a button is drawn presses it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/GameOption.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/ui/LevelUI.h"
#include "game/weapons/GunBase.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace {

struct Shape {
  const char* name;
  int width, height;
};

class Aspect : public ::testing::TestWithParam<Shape> {
 protected:
  Aspect()
      : dir_(testsupport::processTempPath(std::string("wheelshot_aspect_") + GetParam().name)),
        store_(testsupport::freshDataDir(dir_)) {
    engine_.setPrefs(&store_);
    GameOption::Publish();  // as the app does once its store is open
    eng::RenderSystem::DeviceOptions device;
    device.headless = true;
    device.width = GetParam().width;
    device.height = GetParam().height;
    device.designWidth = eng::AppOptions::kDesignWidth;
    device.designHeight = eng::AppOptions::kDesignHeight;
    render()->open(device);
    input()->setScreenSize(render()->screenSize().x, render()->screenSize().y);
  }
  ~Aspect() override {
    engine_.setPrefs(nullptr);
    std::filesystem::remove_all(dir_);
  }

  eng::RenderSystem* render() { return engine_.system<eng::RenderSystem>(); }
  eng::Input* input() { return engine_.system<eng::Input>(); }

  bool tickUntil(const std::function<bool()>& done, int maxTicks) {
    for (int i = 0; i < maxTicks && !done(); ++i) engine_.tick();
    return done();
  }
  bool playing() {
    eng::GameObject* r = engine_.find("GameRule");
    eng::GameObject* p = engine_.find("PlayController");
    return r && p && r->getComponent<GameRule>()->isGameing &&
           p->getComponent<PlayController>()->_gameStatus == GameStatus::Playing;
  }
  void enterPlay() {
    engine_.loadSceneNow("Main");
    engine_.tick();
    ASSERT_TRUE(eng::ScriptRunner::press(engine_, "StartGame"));
    ASSERT_TRUE(tickUntil(
        [&] {
          if (playing()) return true;
          for (const char* name : {"GameStart", "NextLevel"}) {
            if (engine_.find(name)) eng::ScriptRunner::press(engine_, name);
          }
          return false;
        },
        3000));
    engine_.runTicks(30);
  }

  // An event as the platform delivers it: through SDL's queue, where the renderer maps it
  // into the letterbox, then to the game's input.
  void deliver(SDL_Event ev) {
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    SDL_Event out;
    while (SDL_PollEvent(&out)) input()->handleSdlEvent(out);
  }
  void clickAt(glm::vec2 window) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.windowID = SDL_GetWindowID(render()->window());
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = SDL_PRESSED;
    ev.button.clicks = 1;
    ev.button.x = static_cast<int>(std::lround(window.x));
    ev.button.y = static_cast<int>(std::lround(window.y));
    deliver(ev);
    engine_.tick();
    ev.type = SDL_MOUSEBUTTONUP;
    ev.button.state = SDL_RELEASED;
    deliver(ev);
    engine_.tick();
  }
  void touchAt(glm::vec2 window) {
    SDL_Event ev{};
    ev.type = SDL_FINGERDOWN;
    ev.tfinger.touchId = 1;
    ev.tfinger.fingerId = 7;
    ev.tfinger.x = window.x / static_cast<float>(GetParam().width);
    ev.tfinger.y = window.y / static_cast<float>(GetParam().height);
    deliver(ev);
    engine_.tick();
    ev.type = SDL_FINGERUP;
    deliver(ev);
    engine_.tick();
  }

  std::filesystem::path dir_;
  eng::PreferenceStore store_;
  testsupport::HeadlessEngine engine_;
};

bool inside(const eng::UiRectArea& r, glm::vec2 screen) {
  return r.min.x >= -0.5f && r.min.y >= -0.5f && r.max().x <= screen.x + 0.5f &&
         r.max().y <= screen.y + 0.5f;
}

TEST_P(Aspect, TheGameIsLetterboxedWithEverythingOnScreenAndButtonsPressWhereDrawn) {
  const Shape shape = GetParam();
  ASSERT_TRUE(render()->letterboxed());
  ASSERT_NO_FATAL_FAILURE(enterPlay());
  const glm::vec2 screen(render()->screenSize());
  EXPECT_EQ(screen, glm::vec2(eng::AppOptions::kDesignWidth, eng::AppOptions::kDesignHeight));

  // The visible area has the design's shape, as large as fits, centred.
  const glm::ivec4 area = render()->visibleArea();
  EXPECT_NEAR(static_cast<float>(area.z) / area.w, screen.x / screen.y, 0.01f);
  EXPECT_TRUE(area.z == shape.width || area.w == shape.height);
  EXPECT_LE(std::abs(area.x * 2 + area.z - shape.width), 1);
  EXPECT_LE(std::abs(area.y * 2 + area.w - shape.height), 1);

  // The gun stands inside the screen.
  const GunBase* gun = engine_.findObjectOfType<GunBase>();
  ASSERT_TRUE(gun);
  const eng::Camera* cam = render()->mainCamera();
  ASSERT_TRUE(cam);
  int gunParts = 0;
  for (const eng::Renderer* r : gun->gameObject().getComponentsInChildren<eng::Renderer>()) {
    if (!r->isActiveAndEnabled()) continue;
    ++gunParts;
    const glm::vec3 lo = cam->worldToScreenPoint(r->bounds().min());
    const glm::vec3 hi = cam->worldToScreenPoint(r->bounds().max());
    EXPECT_GE(lo.x, 0.0f);
    EXPECT_GE(lo.y, 0.0f);
    EXPECT_LE(hi.x, screen.x);
    EXPECT_LE(hi.y, screen.y);
  }
  EXPECT_GT(gunParts, 0);

  // Every HUD control that shows, and the score.
  LevelUI* hud = engine_.findObjectOfType<LevelUI>();
  ASSERT_TRUE(hud);
  int controls = 0;
  for (const eng::Button* b : hud->gameObject().getComponentsInChildren<eng::Button>()) {
    if (!b->isActiveAndEnabled()) continue;
    ++controls;
    const eng::UiRectArea r = b->gameObject().getComponent<eng::UiRect>()->screenRect();
    EXPECT_TRUE(inside(r, screen)) << b->gameObject().name;
  }
  EXPECT_GT(controls, 0);
  ASSERT_TRUE(hud->SecordText);
  EXPECT_TRUE(
      inside(hud->SecordText->gameObject().getComponent<eng::UiRect>()->screenRect(), screen));

  // Drawn: black bars, the game's own background inside.
  render()->draw();
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(render()->readPixels(pixels, w, h));
  ASSERT_EQ(w, shape.width);
  ASSERT_EQ(h, shape.height);
  auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * w + x] & 0xFFFFFFu; };
  if (area.x > 1) {
    EXPECT_EQ(at(area.x / 2, h / 2), 0u) << "left bar";
    EXPECT_EQ(at(w - 1 - area.x / 2, h / 2), 0u) << "right bar";
  }
  if (area.y > 1) {
    EXPECT_EQ(at(w / 2, area.y / 2), 0u) << "top bar";
    EXPECT_EQ(at(w / 2, h - 1 - area.y / 2), 0u) << "bottom bar";
  }
  EXPECT_NE(at(area.x + 2, area.y + area.w / 2), 0u) << "inside the visible area";
  if (const char* out = std::getenv("WHEELSHOT_ASPECT_SHOTS")) {
    render()->saveFrame(std::filesystem::path(out) / (std::string(shape.name) + ".png"));
  }

  // A click where the settings button is drawn opens the settings; a touch where their
  // close button is drawn closes them.
  auto drawnCentre = [&](const char* name) {
    eng::GameObject* o = engine_.find(name);
    EXPECT_TRUE(o) << name;
    const glm::vec2 centre = o->getComponent<eng::UiRect>()->screenRect().center();
    return render()->screenToOutput(centre);
  };
  clickAt(drawnCentre("ShowSetting"));
  ASSERT_TRUE(hud->SettingPop->activeSelf());
  engine_.tick();
  touchAt(drawnCentre("MissSetting"));
  EXPECT_FALSE(hud->SettingPop->activeSelf());
  EXPECT_FALSE(engine_.paused());
}

INSTANTIATE_TEST_SUITE_P(Windows, Aspect,
                         ::testing::Values(Shape{"phone", 720, 1280},
                                           Shape{"tallphone", 1080, 2400},
                                           Shape{"tablet", 1536, 2048},
                                           Shape{"desktop", 1280, 720}),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
