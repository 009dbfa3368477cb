// Frame cost of the real game: the menu is left for the game scene, and the autoplayer plays
// it (wheels turning, bottles breaking, bullets, shells, bursts, the HUD and its animations)
// on a 540 x 960 headless screen. Each benchmark frame is one 120 Hz tick, drawn or not; the
// counts are fixed so that the run stays inside one seeded game (which lasts about 48 000
// ticks) and two runs measure the same frames.
//   build-release/bin/game_bench               (release preset: the numbers that count)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/tools/AutoPlayer.h"

// Every allocation through operator new is counted, so the benchmark can say how many a frame
// makes: on a phone those are what turn into hitches. The sanitizer builds keep their own
// allocator and report no count.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
std::atomic<std::uint64_t> allocations{0};
}  // namespace
// Kept out of line: inlined, GCC pairs a new-expression with the malloc() or free() inside and
// warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#define COUNTS_ALLOCATIONS 1
#endif

namespace {

// Adds the allocations a benchmark's frames made, per frame, to its counters.
class AllocationsPerFrame {
 public:
#ifdef COUNTS_ALLOCATIONS
  AllocationsPerFrame() : start_(allocations.load()) {}
  void report(benchmark::State& state) const {
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - start_) / static_cast<double>(state.iterations());
  }

 private:
  std::uint64_t start_;
#else
  void report(benchmark::State&) const {}
#endif
};

struct PlayedGame {
  PlayedGame() {
    std::string folder = (std::filesystem::temp_directory_path() / "game-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) throw std::runtime_error("no temporary folder");
    dataDir = folder;
    prefs = std::make_unique<eng::PreferenceStore>(eng::PreferenceStore::fileIn(dataDir));
    engine.setPrefs(prefs.get());

    render = &bench::openHeadlessGame(engine, 7);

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
  void drawAndWait() { bench::drawAndWait(*render); }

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
  const AllocationsPerFrame counted;
  for (auto _ : state) g.tick();
  counted.report(state);
  state.counters["objects"] = static_cast<double>(g.engine.objects().size());
}
BENCHMARK(BM_TickPlayedGame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_TickAndDrawPlayedGame(benchmark::State& state) {
  PlayedGame& g = game();
  const AllocationsPerFrame counted;
  for (auto _ : state) {
    g.tick();
    g.drawAndWait();
  }
  counted.report(state);
  state.counters["renderers"] = g.render->lastDrawnRenderers();
  state.counters["drawCalls"] = g.render->lastDrawCalls();
  state.SetLabel(g.render->rendererName());
}
BENCHMARK(BM_TickAndDrawPlayedGame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
