#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <SDL2/SDL.h>

#include <cstdint>

#include "engine/app/AppOptions.h"
#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"

namespace bench {

// The engine as the headless game sets it up, with the game's types, a seeded generator and
// a 540 x 960 offscreen screen. Returns its renderer.
inline eng::RenderSystem& openHeadlessGame(eng::Engine& engine, std::uint64_t seed) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::AppOptions options;
  options.headless = true;
  eng::installAllModules(engine, options);
  registerGameTypes();
  engine.setTargetFrameRate(120);
  engine.random().seed(seed);
  eng::RenderSystem& render = *engine.system<eng::RenderSystem>();
  eng::RenderSystem::DeviceOptions device;
  device.headless = true;
  render.open(device);
  return render;
}

// Draws a frame and waits until the driver has drawn it: reading a pixel back cannot finish
// before everything asked of the driver has.
inline void drawAndWait(eng::RenderSystem& render) {
  render.draw();
  render.present();
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(render.sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  benchmark::DoNotOptimize(pixel);
}

}  // namespace bench
