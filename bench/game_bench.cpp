// Frame cost of the real game: the menu is left for the game scene, and the autoplayer plays
// it (wheels turning, bottles breaking, bullets, shells, bursts, the HUD and its animations)
// on a 540 x 960 headless screen. Each benchmark frame is one 120 Hz tick, drawn or not; the
// counts are fixed so that the run stays inside one seeded game (which lasts about 48 000
// ticks) and two runs measure the same frames.
//   build-release/bin/game_bench               (release preset: the numbers that count)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"
#include "game/tools/AutoPlayer.h"

namespace {

struct PlayedGame {
  PlayedGame() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string folder = (std::filesystem::temp_directory_path() / "game-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) throw std::runtime_error("no temporary folder");
    dataDir = folder;
    prefs = std::make_unique<eng::PreferenceStore>(eng::PreferenceStore::fileIn(dataDir));
    engine.setPrefs(prefs.get());

    eng::AppOptions options;
    options.headless = true;
    eng::installAllModules(engine, options);
    registerGameTypes();
    engine.setTargetFrameRate(120);
    engine.random().seed(7);
    render = engine.system<eng::RenderSystem>();
    eng::RenderSystem::DeviceOptions device;
    device.headless = true;
    render->open(device);

    eng::GameObject* player = engine.createObject("AutoPlayer");
    player->addComponent<AutoPlayer>();
    engine.setDontDestroyOnLoad(player);
    engine.loadSceneNow("Main");
    // Into the game and past the first level's intro.
    for (int i = 0; i < 120 * 10 && engine.sceneName() != "Menu"; ++i) engine.tick();
    engine.runTicks(120 * 4);
  }
  ~PlayedGame() {
    engine.setPrefs(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }

  void tick() { engine.tick(); }
  void drawAndWait() {
    render->draw();
    render->present();
    // Reading a pixel back waits until the driver has drawn everything asked of it.
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(render->sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
  }

  std::filesystem::path dataDir;
  std::unique_ptr<eng::PreferenceStore> prefs;
  eng::Engine engine;
  eng::RenderSystem* render = nullptr;
};

PlayedGame& game() {
  static auto* g = new PlayedGame();  // one device and one run for the whole benchmark
  return *g;
}

void BM_TickPlayedGame(benchmark::State& state) {
  PlayedGame& g = game();
  for (auto _ : state) g.tick();
  state.counters["objects"] = static_cast<double>(g.engine.objects().size());
}
BENCHMARK(BM_TickPlayedGame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_TickAndDrawPlayedGame(benchmark::State& state) {
  PlayedGame& g = game();
  for (auto _ : state) {
    g.tick();
    g.drawAndWait();
  }
  state.counters["renderers"] = g.render->lastDrawnRenderers();
  state.counters["drawCalls"] = g.render->lastDrawCalls();
  state.SetLabel(g.render->rendererName());
}
BENCHMARK(BM_TickAndDrawPlayedGame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
