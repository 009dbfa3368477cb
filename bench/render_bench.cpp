// Frame cost of a busy scene: the WheelTest scene (wheels, bottles, gun, bullets, bursts) with
// a few hundred extra sprites and a thousand particles on top, drawn headless at 540 x 960.
//   build/bin/render_bench                      (default preset: sanitizers, for a rough look)
//   build-release/bin/render_bench              (release preset: the numbers that count)
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

struct BusyScene {
  BusyScene() {
    render = &bench::openHeadlessGame(engine, 1);
    engine.loadSceneNow("WheelTest");
    const char* colours[] = {"green", "red", "blue", "brown", "purple"};
    for (int i = 0; i < 300; ++i) {
      auto* o = engine.createObject("extra");
      o->transform().setLocalPosition({static_cast<float>(i % 15) * 0.75f - 5.25f,
                                       static_cast<float>(i / 15) * 0.9f - 9.0f, 0.0f});
      o->transform().setLocalRotation(static_cast<float>(i * 17 % 360));
      auto* s = o->addComponent<eng::SpriteRenderer>();
      s->sprite = std::string("Sprites/Bottle/bottle_") + colours[i % 5];
      s->sortingOrder = i % 7;
      s->color.a = 0.8f;
    }
    for (int i = 0; i < 5; ++i) {
      auto* o = engine.createObject("smoke");
      o->transform().setLocalPosition({static_cast<float>(i) * 2.0f - 4.0f, -2.0f, 0.0f});
      auto* p = o->addComponent<eng::ParticleSystem>();
      p->looping = true;
      p->rateOverTime = 200.0f;
      p->startLifetime = {1.0f, 1.0f};
      p->maxParticles = 200;
      p->texture = "Sprites/Effect/particle";
      p->shape = eng::ParticleSystem::Shape::Circle;
      p->Play();
    }
    engine.runTicks(120);
  }
  void drawAndWait() { bench::drawAndWait(*render); }
  eng::Engine engine;
  eng::RenderSystem* render = nullptr;
};

BusyScene& scene() {
  static auto* s = new BusyScene();  // one device for the whole run
  return *s;
}

void BM_DrawBusyFrame(benchmark::State& state) {
  BusyScene& s = scene();
  for (auto _ : state) s.drawAndWait();
  state.counters["renderers"] = s.render->lastDrawnRenderers();
  state.counters["drawCalls"] = s.render->lastDrawCalls();
  state.SetLabel(s.render->rendererName());
}
BENCHMARK(BM_DrawBusyFrame)->Unit(benchmark::kMillisecond);

void BM_TickBusyScene(benchmark::State& state) {
  BusyScene& s = scene();
  for (auto _ : state) s.engine.tick();
  state.counters["objects"] = static_cast<double>(s.engine.objects().size());
}
BENCHMARK(BM_TickBusyScene)->Unit(benchmark::kMillisecond);

void BM_TickAndDrawBusyFrame(benchmark::State& state) {
  BusyScene& s = scene();
  for (auto _ : state) {
    s.engine.tick();
    s.drawAndWait();
  }
}
BENCHMARK(BM_TickAndDrawBusyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
