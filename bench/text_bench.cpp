// What a changing text costs: the HUD's score box (420 x 120 canvas units, 84-unit outlined
// digits) shows a new number every frame and is drawn headless at 540 x 960. With bestFit the
// size is searched again at each change; without, the number is only rendered.
//   build-release/bin/text_bench               (release preset: the numbers that count)
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace {

struct ScoreBox {
  ScoreBox() {
    render = &bench::openHeadlessGame(engine, 1);
    auto* cam = engine.createObject("Main Camera")->addComponent<eng::Camera>();
    cam->gameObject().tag = "MainCamera";
    auto* canvasObject = engine.createObject("Canvas");
    auto* canvas = canvasObject->addComponent<eng::Canvas>();
    canvas->referenceResolution = {1080, 1920};
    auto* o = engine.createObject("Score", &canvasObject->transform());
    auto* r = o->addComponent<eng::UiRect>();
    r->sizeDelta = {420, 120};
    text = o->addComponent<eng::Text>();
    text->fontSize = 84;
    text->outlineWidth = 4;
    text->alignment = eng::TextAnchor::MiddleLeft;
    engine.runTicks(1);
  }
  eng::Engine engine;
  eng::RenderSystem* render = nullptr;
  eng::Text* text = nullptr;
};

ScoreBox& box() {
  static auto* b = new ScoreBox();  // one device for the whole run
  return *b;
}

// Arguments: bestFit (0 or 1), the digits of the numbers shown.
void BM_DrawChangingScore(benchmark::State& state) {
  ScoreBox& b = box();
  b.text->bestFit = state.range(0) != 0;
  long long number = 1;
  for (int i = 1; i < state.range(1); ++i) number *= 10;
  for (auto _ : state) {
    b.text->text = std::to_string(number++);
    bench::drawAndWait(*b.render);
  }
}
BENCHMARK(BM_DrawChangingScore)
    ->Args({0, 6})
    ->Args({1, 6})
    ->Args({0, 10})
    ->Args({1, 10})
    ->Unit(benchmark::kMicrosecond);

// The same text drawn again and again: what a fitted text costs once it is fitted.
void BM_DrawSteadyScore(benchmark::State& state) {
  ScoreBox& b = box();
  b.text->bestFit = state.range(0) != 0;
  b.text->text = "2147483647";
  for (auto _ : state) bench::drawAndWait(*b.render);
}
BENCHMARK(BM_DrawSteadyScore)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
