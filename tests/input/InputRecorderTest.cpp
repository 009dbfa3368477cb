#include "engine/input/InputRecorder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Modules.h"
#include "engine/app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "tests/support/TempDir.h"

namespace {

using T = eng::InputEvent::Type;

struct BackCounter : eng::Component {
  int backs = 0;
  bool onBackKey() override {
    ++backs;
    return true;
  }
};

// An engine with the input system on a screen of the design size, a component that takes the
// back key, and a game-like answer to a lost focus: the game pauses.
struct Rig {
  eng::Engine engine;
  eng::Input* input = nullptr;
  BackCounter* back = nullptr;
  Rig() {
    eng::installInputModule(engine);
    engine.setTargetFrameRate(120);
    input = engine.system<eng::Input>();
    input->setScreenSize(eng::AppOptions::kDesignWidth, eng::AppOptions::kDesignHeight);
    back = engine.createObject("back")->addComponent<BackCounter>();
    engine.addFocusListener([this](bool focused) {
      if (!focused) engine.setPaused(true);
    });
  }
  // What game code can read of the input in this tick, and the clock.
  std::string snapshot() const {
    std::ostringstream s;
    s << std::setprecision(9) << engine.time().frameCount << " time " << engine.time().time
      << (engine.focused() ? " focused" : " away") << (engine.paused() ? " paused" : "") << " back "
      << back->backs << " button " << input->mouseButtonDown(0) << input->mouseButton(0)
      << input->mouseButtonUp(0);
    if (input->mouseButton(0) || input->mouseButtonUp(0)) {
      s << " at " << input->mousePosition().x << "," << input->mousePosition().y;
    }
    for (const eng::Touch& t : input->touches()) {
      s << " [" << t.fingerId << " " << static_cast<int>(t.phase) << " " << t.position.x << ","
        << t.position.y << " moved " << t.deltaPosition.x << "," << t.deltaPosition.y << " from "
        << t.startPosition.x << "," << t.startPosition.y << "]";
    }
    return s.str();
  }
};

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(InputRecorderTest, EveryPixelOfTheScreenReadsBackExactly) {
  for (const int size : {eng::AppOptions::kDesignWidth, eng::AppOptions::kDesignHeight, 1080}) {
    for (int p = 0; p <= size; ++p) {
      // Whole pixels (the mouse) and the odd fractions SDL's finger positions scale to.
      for (const float pixels : {static_cast<float>(p), static_cast<float>(p) + 0.37f}) {
        if (pixels > static_cast<float>(size)) continue;
        const std::string f = eng::InputRecorder::fractionOf(pixels, size);
        ASSERT_EQ(eng::scriptPixel(std::stod(f), size), pixels) << f << " of " << size;
        ASSERT_LE(f.size(), 19u) << f;
      }
    }
  }
  // The letterbox's bars are off the screen: the nearest edge stands in.
  EXPECT_EQ(eng::InputRecorder::fractionOf(-12.0f, 540), "0");
  EXPECT_EQ(eng::InputRecorder::fractionOf(541.5f, 540), "1");
  // A script's own round numbers come back as they were written.
  EXPECT_EQ(eng::InputRecorder::fractionOf(eng::scriptPixel(0.62, 960), 960), "0.62");
}

// A run's raw input, tick by tick, as a window delivers it: the recording played back through
// the script reader leaves the same touches, buttons, back presses, focus and clock in every
// tick, including where Input holds an event over to a later tick.
TEST(InputRecorderTest, ARecordingPlaysBackTheSameInputTickForTick) {
  const auto dir = testsupport::uniqueTempDir("wheelshot_record");
  const auto file = dir / "run.script";
  // Events pushed before tick N (between ticks N-1 and N, as the window loop does).
  struct Arrival {
    int tick;
    std::function<void(Rig&)> arrive;
  };
  auto push = [](T type, std::int64_t source, glm::vec2 at) {
    return [=](Rig& r) { r.input->push({type, source, at}); };
  };
  auto sdl = [](Uint32 type, Uint8 windowEvent = 0) {
    return [=](Rig& r) {
      SDL_Event e{};
      e.type = type;
      if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
      if (type == SDL_KEYDOWN) e.key.keysym.sym = SDLK_ESCAPE;
      r.input->handleSdlEvent(e);
      // The app's own answer to a lost focus, as App::pumpEvents gives it.
      if (type == SDL_WINDOWEVENT && windowEvent == SDL_WINDOWEVENT_FOCUS_LOST) {
        r.engine.focusChanged(false);
      }
    };
  };
  const std::vector<Arrival> run = {
      // A mouse click whose press and release arrive together: the release waits a tick.
      {2, push(T::MouseMove, 0, {100, 100})},
      {2, push(T::MouseDown, 0, {101, 102})},
      {2, push(T::MouseUp, 0, {101, 102})},
      // A drag with the mouse; the right button is nothing a touch can be.
      {5, push(T::MouseDown, 0, {200.5f, 300})},
      {6, push(T::MouseMove, 0, {210, 320})},
      {6, push(T::MouseDown, 1, {210, 320})},
      {7, push(T::MouseMove, 0, {230, 340})},
      {8, push(T::MouseUp, 0, {231, 341})},
      {8, push(T::MouseUp, 1, {231, 341})},
      // Two fingers with the platform's large ids, one lifting and a new one landing.
      {10, push(T::TouchDown, 912345678901, {50.25f, 900})},
      {11, push(T::TouchDown, 77, {400, 80})},
      {12, push(T::TouchMove, 912345678901, {60, 880.125f})},
      {13, push(T::TouchUp, 77, {400, 81})},
      {13, push(T::TouchDown, 78, {300, 500})},
      // The back key, then the focus lost with two fingers down: both are cancelled and
      // the game pauses before the next tick begins.
      {15, sdl(SDL_KEYDOWN)},
      {17, sdl(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST)},
      {20, [](Rig& r) { r.engine.focusChanged(true); }},
      // The finger id seen before lands again, elsewhere.
      {22, push(T::TouchDown, 77, {10, 10})},
      {22, push(T::TouchUp, 77, {11, 10})},
      {22, push(T::TouchDown, 77, {12, 10})},
  };
  constexpr int kTicks = 26;

  std::vector<std::string> played, replayed;
  {
    Rig rig;
    rig.engine.addSystem(std::make_unique<eng::InputRecorder>(rig.engine, file));
    for (int tick = 1; tick <= kTicks; ++tick) {
      for (const Arrival& a : run) {
        if (a.tick == tick) a.arrive(rig);
      }
      rig.engine.tick();
      played.push_back(rig.snapshot());
    }
    rig.engine.system<eng::InputRecorder>()->finish(rig.engine.time().frameCount);
  }
  const std::string recording = slurp(file);
  {
    Rig rig;
    rig.engine.addSystem(
        std::make_unique<eng::ScriptRunner>(rig.engine, eng::ScriptRunner::load(file)));
    for (int tick = 1; tick <= kTicks; ++tick) {
      rig.engine.tick();
      replayed.push_back(rig.snapshot());
    }
  }
  ASSERT_EQ(played.size(), replayed.size());
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i], replayed[i]) << "tick " << i + 1 << " of\n" << recording;
  }
  // The run is what the recording says in the script's own words.
  for (const char* line : {"2 down 0.18703704 0.10625 0\n", "15 press BACK\n", "17 focus lost\n",
                           "17 cancel 1\n", "20 focus gained\n", "# the run ended at tick 26\n"}) {
    EXPECT_NE(recording.find(line), std::string::npos) << line << " in\n" << recording;
  }
  // The drag's two moves and the finger's one; the mouse moving with no button down is none.
  std::size_t moves = 0;
  for (std::size_t at = recording.find(" move "); at != std::string::npos;
       at = recording.find(" move ", at + 1)) {
    ++moves;
  }
  EXPECT_EQ(moves, 3u) << recording;
  std::filesystem::remove_all(dir);
}

// The widgets take this tick's touches in the input phase after the input system, as the UI
// does; the back key, which a window hands over inside the input step, comes before them. A
// touch and the back key in the same tick play back in that order.
TEST(InputRecorderTest, ATouchAndTheBackKeyInOneTickPlayBackInTheirOrder) {
  struct Widgets : eng::System {
    eng::Input* input;
    std::vector<std::string>* seen;
    Widgets(eng::Input* i, std::vector<std::string>* log) : input(i), seen(log) {}
    void step(eng::Phase phase) override {
      if (phase != eng::Phase::Input) return;
      for (const eng::Touch& t : input->touches()) {
        if (t.phase == eng::TouchPhase::Began) seen->push_back("touch");
      }
    }
  };
  struct Back : eng::Component {
    std::vector<std::string>* seen = nullptr;
    bool onBackKey() override {
      seen->push_back("back");
      return true;
    }
  };
  const auto dir = testsupport::uniqueTempDir("wheelshot_record_order");
  const auto file = dir / "run.script";
  const auto play = [&](bool recording) {
    std::vector<std::string> seen;
    Rig rig;
    rig.engine.addSystem(std::make_unique<Widgets>(rig.input, &seen));
    rig.engine.createObject("order")->addComponent<Back>()->seen = &seen;
    if (recording) {
      rig.engine.addSystem(std::make_unique<eng::InputRecorder>(rig.engine, file));
    } else {
      rig.engine.addSystem(
          std::make_unique<eng::ScriptRunner>(rig.engine, eng::ScriptRunner::load(file)));
    }
    for (int tick = 1; tick <= 6; ++tick) {
      if (recording && tick == 3) {
        rig.input->push({T::TouchDown, 5, {100, 100}});
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        rig.input->handleSdlEvent(e);
      }
      rig.engine.tick();
    }
    if (recording) rig.engine.system<eng::InputRecorder>()->finish(rig.engine.time().frameCount);
    return seen;
  };
  const std::vector<std::string> played = play(true);
  ASSERT_EQ(played, (std::vector<std::string>{"back", "touch"}));
  EXPECT_EQ(play(false), played) << slurp(file);
  std::filesystem::remove_all(dir);
}

TEST(InputRecorderTest, AFileThatCannotBeWrittenIsRefused) {
  eng::Engine engine;
  EXPECT_THROW(eng::InputRecorder(engine, "/nonexistent-folder/run.script"), std::invalid_argument);
}

}  // namespace
