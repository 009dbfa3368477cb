#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestPictures.h"

namespace rendertest {

struct Rgba {
  int r, g, b, a;
};

using testsupport::writePng;

// An engine with rendering on a small headless screen (100 x 200 pixels, 10 pixels per world
// unit with the default camera) and a few pictures of its own:
//   Sprites/Test/white   10 x 10 opaque white (1 x 1 world units)
//   Sprites/Test/stripes 4 x 1: two red pixels, then two blue
class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() {
    root_ =
        std::filesystem::temp_directory_path() / ("wheelshot_render_" + std::to_string(::getpid()));
    writePng(root_ / "Sprites/Test/white.png", 10, 10, [](int, int) { return 0xFFFFFFFFu; });
    writePng(root_ / "Sprites/Test/stripes.png", 4, 1,
             [](int x, int) { return x < 2 ? 0xFFFF0000u : 0xFF0000FFu; });
    engine.resources().addRoot(root_, true);
    eng::AppOptions options;
    eng::installRenderModule(engine, options);
    eng::installTweenModule(engine, options);
    engine.setTargetFrameRate(120);
    render = engine.system<eng::RenderSystem>();
  }
  ~RenderFixture() override {
    render->close();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  bool openDevice() {
    eng::RenderSystem::DeviceOptions d;
    d.headless = true;
    d.width = 100;
    d.height = 200;
    return render->open(d);
  }

  eng::Camera* makeCamera(eng::Color background = eng::Color::black()) {
    auto* o = engine.createObject("Main Camera");
    o->tag = "MainCamera";
    o->transform().localPosition = {0, 0, -10};
    auto* cam = o->addComponent<eng::Camera>();
    cam->backgroundColor = background;
    return cam;
  }

  eng::SpriteRenderer* makeSprite(const std::string& name, eng::Color color, glm::vec3 pos,
                                  float scale, int order = 0) {
    auto* o = engine.createObject(name);
    o->transform().localPosition = pos;
    o->transform().localScale = glm::vec3(scale, scale, 1);
    auto* s = o->addComponent<eng::SpriteRenderer>();
    s->sprite = "Sprites/Test/white";
    s->pixelsPerUnit = 10.0f;
    s->color = color;
    s->sortingOrder = order;
    return s;
  }

  // Draws and reads the frame back.
  void drawFrame() {
    render->draw();
    ASSERT_TRUE(render->readPixels(pixels_, width_, height_));
  }
  Rgba at(int x, int y) const {
    const std::uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF), static_cast<int>(p >> 24)};
  }
  // The pixel under a world point.
  Rgba atWorld(float x, float y) const {
    const glm::vec2 p = render->mainCamera()->worldToPixel({x, y, 0});
    return at(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  eng::Engine engine;
  eng::RenderSystem* render = nullptr;

 private:
  std::filesystem::path root_;
  std::vector<std::uint32_t> pixels_;
  int width_ = 0, height_ = 0;
};

// Renderers differ by a unit here and there.
inline void expectColour(const Rgba& got, const Rgba& want, int tolerance = 2) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
}

}  // namespace rendertest
