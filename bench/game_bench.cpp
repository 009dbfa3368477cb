// Frame cost of the real game: the menu is left for the game scene, and the autoplayer plays
// it (wheels turning, bottles breaking, bullets, shells, bursts, the HUD and its animations)
// on a 540 x 960 headless screen. Each benchmark frame is one 120 Hz tick, drawn or not; the
// counts are fixed so that the run stays inside one seeded game (which lasts about 48 000
// ticks) and two runs measure the same frames.
//   build-release/bin/game_bench               (release preset: the numbers that count)
//   build-release/bin/game_bench --benchmark_filter=Allocations   (the allocation report only)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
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

  // Kept out of line so that a profiler can count the measured ticks alone:
  //   valgrind --tool=callgrind --toggle-collect='*PlayedGame::tick*' game_bench ...
  [[gnu::noinline]] void tick() { engine.tick(); }
  void drawAndWait() { bench::drawAndWait(*render); }
  // One object of a template made where play makes it, switched on (a burst waits switched
  // off in its bottle until the break), and destroyed with its hooks, between two ticks. Out
  // of line for the same profiler:  --toggle-collect='*PlayedGame::makeAndDestroy*'
  [[gnu::noinline]] void makeAndDestroy(std::string_view path) {
    eng::GameObject* made = engine.instantiate(path, glm::vec3(0.0f, -6.0f, 0.0f), 0.0f);
    made->setActive(true);
    engine.destroyImmediate(made);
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

// What a bullet, a shell and a burst of pieces cost to make and destroy, in the game as it
// plays. Each is made and destroyed 1000 times, a tick between every ten; the instructions of
// one are what scripts/bench.sh reads from callgrind for the made-and-destroyed calls alone.
void BM_MakeAndDestroy(benchmark::State& state, std::string_view path) {
  PlayedGame& g = game();
  const AllocationsPerFrame counted;
  int made = 0;
  for (auto _ : state) {
    g.makeAndDestroy(path);
    if (++made % 10 == 0) {
      state.PauseTiming();
      g.tick();
      state.ResumeTiming();
    }
  }
  counted.report(state);
}
BENCHMARK_CAPTURE(BM_MakeAndDestroy, Bullet, "Prefab/Bullet/Bullet")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);
BENCHMARK_CAPTURE(BM_MakeAndDestroy, Shell, "Prefab/Bullet/Shell")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);
BENCHMARK_CAPTURE(BM_MakeAndDestroy, Burst, "Prefab/Effect/BottleBreak")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);

#ifdef COUNTS_ALLOCATIONS
// What one tick of play did, as far as allocations go: what it fired and broke, and the
// objects it made and destroyed.
struct TickFacts {
  bool playing = false;
  int game = 0;  // counts the levels' restarts from level 1, to tell games apart
  int level = 0;
  int shots = 0;
  int bottlesLeft = 0;
  std::vector<std::uint64_t> objects;  // sorted ids

  static TickFacts of(eng::Engine& engine) {
    TickFacts f;
    eng::GameObject* ruleObject = engine.find("GameRule");
    const GameRule* rule = ruleObject ? ruleObject->getComponent<GameRule>() : nullptr;
    const GameInstance* state = GameInstance::instance.get();
    // The game scene is "Menu".
    if (rule && state && engine.sceneName() == "Menu") {
      f.playing = rule->isGameing;
      f.level = state->Level + 1;
      f.shots = rule->LevelShots();
      f.bottlesLeft = rule->BottleNum;
    }
    for (const auto& o : engine.objects()) {
      f.objects.push_back((std::uint64_t{o->id().index} << 32) | o->id().generation);
    }
    std::sort(f.objects.begin(), f.objects.end());
    return f;
  }
};

struct TickRecord {
  std::int64_t tick = 0;
  std::uint64_t allocations = 0;
  int level = 0;
  int fired = 0;
  int broken = 0;
  std::size_t made = 0;
  std::size_t destroyed = 0;

  bool quiet() const { return fired == 0 && broken == 0 && made == 0 && destroyed == 0; }
  std::string describe() const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "tick %lld (level %d): %llu allocations; fired %d, broke %d, made %zu objects, "
                  "destroyed %zu",
                  static_cast<long long>(tick), level, static_cast<unsigned long long>(allocations),
                  fired, broken, made, destroyed);
    return line;
  }
};

TickRecord compare(const TickFacts& before, const TickFacts& after) {
  TickRecord r;
  r.level = after.level;
  if (before.playing && after.playing && before.level == after.level) {
    r.fired = std::max(0, after.shots - before.shots);
    r.broken = std::max(0, before.bottlesLeft - after.bottlesLeft);
  }
  std::vector<std::uint64_t> diff;
  std::set_difference(after.objects.begin(), after.objects.end(), before.objects.begin(),
                      before.objects.end(), std::back_inserter(diff));
  r.made = diff.size();
  diff.clear();
  std::set_difference(before.objects.begin(), before.objects.end(), after.objects.begin(),
                      after.objects.end(), std::back_inserter(diff));
  r.destroyed = diff.size();
  return r;
}
#endif

// Allocations tick by tick while the autoplayer plays on: a tick in which nothing is fired or
// broken and no object is made or destroyed should make none, and a level as a whole, breaks
// and all, fewer than one a tick. Only the ticks themselves are counted, not the bookkeeping
// between them.
void BM_AllocationsInPlay(benchmark::State& state) {
#ifdef COUNTS_ALLOCATIONS
  PlayedGame& g = game();
  std::vector<TickRecord> records;
  records.reserve(static_cast<std::size_t>(state.max_iterations));
  TickFacts before = TickFacts::of(g.engine);
  for (auto _ : state) {
    const std::uint64_t start = allocations.load();
    g.tick();
    const std::uint64_t made = allocations.load() - start;
    state.PauseTiming();
    TickFacts after = TickFacts::of(g.engine);
    TickRecord r = compare(before, after);
    r.tick = g.engine.time().frameCount;
    r.allocations = made;
    if (!after.playing) r.level = 0;
    records.push_back(r);
    before = std::move(after);
    state.ResumeTiming();
  }

  std::uint64_t quietTicks = 0, quietAllocations = 0, quietWithAny = 0;
  const TickRecord* worst = nullptr;
  const TickRecord* worstQuiet = nullptr;
  // Per level played (in play only): ticks, allocations, breaks.
  struct Level {
    std::uint64_t ticks = 0, allocations = 0, broken = 0;
  };
  std::map<std::pair<std::size_t, int>, Level> levels;
  std::size_t run = 0;  // the stretch of play the level belongs to
  int lastLevel = 0;
  for (const TickRecord& r : records) {
    if (!worst || r.allocations > worst->allocations) worst = &r;
    if (r.quiet()) {
      ++quietTicks;
      quietAllocations += r.allocations;
      quietWithAny += r.allocations > 0;
      if (!worstQuiet || r.allocations > worstQuiet->allocations) worstQuiet = &r;
    }
    if (r.level == 0) continue;
    if (r.level != lastLevel) ++run;
    lastLevel = r.level;
    Level& l = levels[{run, r.level}];
    ++l.ticks;
    l.allocations += r.allocations;
    l.broken += static_cast<std::uint64_t>(r.broken);
  }
  double levelSum = 0.0, levelWorst = 0.0;
  int breakLevels = 0, worstLevel = 0;
  for (const auto& [key, l] : levels) {
    if (l.broken == 0 || l.ticks == 0) continue;
    const double perTick = static_cast<double>(l.allocations) / static_cast<double>(l.ticks);
    levelSum += perTick;
    ++breakLevels;
    if (perTick >= levelWorst) {
      levelWorst = perTick;
      worstLevel = key.second;
    }
  }
  const double quietPerTick =
      quietTicks ? static_cast<double>(quietAllocations) / static_cast<double>(quietTicks) : 0.0;
  const double levelMean = breakLevels ? levelSum / breakLevels : 0.0;
  std::printf("allocations over %zu ticks of autoplay:\n", records.size());
  std::printf(
      "  quiet ticks (nothing fired, broken, made or destroyed): %llu, %.3f allocations "
      "a tick, %llu with any\n",
      static_cast<unsigned long long>(quietTicks), quietPerTick,
      static_cast<unsigned long long>(quietWithAny));
  std::printf(
      "  levels with breaks: %d, %.3f allocations a tick on average, the worst %.3f "
      "(level %d)\n",
      breakLevels, levelMean, levelWorst, worstLevel);
  if (worst) std::printf("  worst tick: %s\n", worst->describe().c_str());
  if (worstQuiet && worstQuiet->allocations > 0) {
    std::printf("  worst quiet tick: %s\n", worstQuiet->describe().c_str());
  }
  std::fflush(stdout);
  state.counters["quiet allocs/tick"] = quietPerTick;
  state.counters["level allocs/tick"] = levelMean;
  state.counters["worst tick allocs"] = worst ? static_cast<double>(worst->allocations) : 0.0;
#else
  for (auto _ : state) game().tick();
  state.SetLabel("no allocation count under the sanitizers");
#endif
}
BENCHMARK(BM_AllocationsInPlay)->Unit(benchmark::kMicrosecond)->Iterations(120 * 120);

}  // namespace

BENCHMARK_MAIN();
