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

using testsupport::expectColour;
using testsupport::Rgba;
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
    eng::installRenderModule(engine);
    eng::installTweenModule(engine);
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
    o->transform().setLocalPosition({0, 0, -10});
    auto* cam = o->addComponent<eng::Camera>();
    cam->backgroundColor = background;
    return cam;
  }

  eng::SpriteRenderer* makeSprite(const std::string& name, eng::Color color, glm::vec3 pos,
                                  float scale, int order = 0) {
    auto* o = engine.createObject(name);
    o->transform().setLocalPosition(pos);
    o->transform().setLocalScale(glm::vec3(scale, scale, 1));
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
    ASSERT_TRUE(frame_.read(*render));
  }
  Rgba at(int x, int y) const { return frame_.at(x, y); }
  // The pixel under a world point.
  Rgba atWorld(float x, float y) const {
    const glm::vec2 p = render->mainCamera()->worldToPixel({x, y, 0});
    return at(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  eng::Engine engine;
  eng::RenderSystem* render = nullptr;

 private:
  std::filesystem::path root_;
  testsupport::Frame frame_;
};

}  // namespace rendertest
