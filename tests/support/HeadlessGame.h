#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/PauseSave.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"

namespace testsupport {

// The engine as the headless app sets it up: every module installed, the game's types
// registered, the 120 Hz tick and a fixed seed. Built in place, so that the engine is
// current while the modules install.
struct HeadlessEngine : eng::Engine {
  explicit HeadlessEngine(std::uint64_t seed = 20261222) {
    eng::AppOptions options;
    options.headless = true;
    eng::installAllModules(*this, options);
    eng::saveOnPause(*this);
    registerGameTypes();
    setTargetFrameRate(120);
    random().seed(seed);
  }
};

// A fresh, empty data folder for one test, and the drivers a headless test run wants
// (left alone when the caller chose others). Returns the preference file inside it.
inline std::filesystem::path freshDataDir(const std::filesystem::path& dir) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return eng::PreferenceStore::fileIn(dir);
}

// An offscreen screen of the given size, for tests that draw or that need the camera's view
// (bullets and shells leave it); input maps touches onto the same size.
inline void openScreen(eng::Engine& engine, int width, int height) {
  eng::RenderSystem::DeviceOptions device;
  device.headless = true;
  device.width = width;
  device.height = height;
  engine.system<eng::RenderSystem>()->open(device);
  engine.system<eng::Input>()->setScreenSize(width, height);
}

}  // namespace testsupport
