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
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestPictures.h"

namespace uitest {

// Counts the clicks a button's named operation delivers.
class ClickReceiver : public eng::Component {
 public:
  int clicks = 0;
  void Clicked() { ++clicks; }
  void Fails() { throw std::runtime_error("handler broke"); }
  static void reflect(eng::TypeBuilder<ClickReceiver>& t) {
    t.field("clicks", &ClickReceiver::clicks)
        .op("Clicked", &ClickReceiver::Clicked)
        .op("Fails", &ClickReceiver::Fails);
  }
};

// Asks the UI, from a game component's update, whether a finger is over a widget: what the
// player controller does to keep touches on buttons off the playfield.
class OverUiProbe : public eng::Component {
 public:
  int finger = 0;
  std::vector<bool> over;   // one answer per tick while the finger is listed
  std::vector<bool> began;  // whether that tick was the finger's first
  void update() override {
    auto* input = eng::engine().system<eng::Input>();
    const eng::Touch* t = input->findTouch(finger);
    if (!t) return;
    over.push_back(eng::engine().system<eng::UiSystem>()->isPointerOverUi(finger));
    began.push_back(t->phase == eng::TouchPhase::Began);
  }
};

using Rgb = testsupport::Rgba;

using testsupport::writePng;

// An engine with input, rendering, tweens, animators and the UI, a screen of `screen` pixels
// (no device unless a test opens one) and a canvas with a 1080 x 1920 reference that keeps
// the reference width. Pictures of its own:
//   Sprites/Test/white  16 x 16 opaque white
//   Sprites/Test/atlas  256 x 256 opaque white
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    root_ = std::filesystem::temp_directory_path() / ("wheelshot_ui_" + std::to_string(::getpid()));
    writePng(root_ / "Sprites/Test/white.png", 16, 16, [](int, int) { return 0xFFFFFFFFu; });
    writePng(root_ / "Sprites/Test/atlas.png", 256, 256, [](int, int) { return 0xFFFFFFFFu; });
    engine.resources().addRoot(root_, true);
    eng::TypeRegistry::registerType<ClickReceiver>("ClickReceiver");
    eng::TypeRegistry::registerType<OverUiProbe>("OverUiProbe");
    eng::installInputModule(engine);
    eng::installRenderModule(engine);
    eng::installTweenModule(engine);
    eng::installAnimationModule(engine);
    eng::installUiModule(engine);
    engine.setTargetFrameRate(120);
    render = engine.system<eng::RenderSystem>();
    input = engine.system<eng::Input>();
    ui = engine.system<eng::UiSystem>();
    setScreen(1080, 1920);
    canvas = engine.createObject("Canvas")->addComponent<eng::Canvas>();
  }
  ~UiFixture() override {
    render->close();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void setScreen(int w, int h) {
    render->setScreenSize(w, h);
    input->setScreenSize(w, h);
  }

  bool openDevice(int w, int h) {
    eng::RenderSystem::DeviceOptions d;
    d.headless = true;
    d.width = w;
    d.height = h;
    if (!render->open(d)) return false;
    input->setScreenSize(render->screenSize().x, render->screenSize().y);
    return true;
  }

  // A widget under `parent` (the canvas when null).
  eng::UiRect* widget(const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                      glm::vec2 pivot, glm::vec2 position, glm::vec2 size,
                      eng::GameObject* parent = nullptr) {
    auto* o = engine.createObject(name, parent ? &parent->transform() : &canvas->transform());
    auto* r = o->addComponent<eng::UiRect>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
  }

  // A 400 x 200 button centred at canvas point (540, 960) with a receiver counting clicks.
  eng::Button* makeButton(ClickReceiver*& receiver) {
    auto* r = widget("Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    r->gameObject().addComponent<eng::Image>();
    auto* b = r->gameObject().addComponent<eng::Button>();
    receiver = engine.createObject("Receiver")->addComponent<ClickReceiver>();
    b->onClick.push_back({&receiver->gameObject(), "", "Clicked"});
    return b;
  }

  void drawFrame() {
    render->draw();
    ASSERT_TRUE(frame_.read(*render));
  }
  Rgb at(int x, int y) const { return frame_.at(x, y); }

  eng::Engine engine;
  eng::RenderSystem* render = nullptr;
  eng::Input* input = nullptr;
  eng::UiSystem* ui = nullptr;
  eng::Canvas* canvas = nullptr;

 private:
  std::filesystem::path root_;
  testsupport::Frame frame_;
};

inline void expectRgb(const Rgb& got, const Rgb& want, int tolerance = 3) {
  testsupport::expectColour(got, want, tolerance);
}

}  // namespace uitest
