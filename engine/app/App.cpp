#include "engine/app/App.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/app/DialogText.h"
#include "engine/app/Modules.h"
#include "engine/app/Report.h"
#include "engine/app/ScenePreloader.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/TickTiming.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/prefs/PauseSave.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {

// A slow frame (a breakpoint, a stall) would otherwise make the loop run a burst of ticks to
// catch up; past this many the game simply runs late.
constexpr int kMaxTicksPerFrame = 8;

// The last SIGTERM or SIGINT, for the loop to stop at the next tick. The shell's exit code for
// a process stopped by a signal is 128 plus its number, and the run returns that.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void noteStopSignal(int signal) {
  gStopSignal = signal;
}

// Our handlers for the run, so that a headless run stops and saves as a window does; SDL
// leaves a handler that is already set alone. The old ones come back when the run ends.
class StopSignals {
 public:
  StopSignals() {
    gStopSignal = 0;
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &oldTerm_);
    sigaction(SIGINT, &action, &oldInt_);
  }
  ~StopSignals() {
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGINT, &oldInt_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction oldTerm_ {};
  struct sigaction oldInt_ {};
};

// Why `dir` cannot be the data folder (a file stands where it or a folder above it should be),
// or empty when it can.
std::string unusableDataDir(const std::filesystem::path& dir) {
  std::error_code error;
  for (std::filesystem::path p = dir; !p.empty(); p = p.parent_path()) {
    const auto status = std::filesystem::status(p, error);
    if (std::filesystem::exists(status)) {
      if (std::filesystem::is_directory(status)) return {};
      return p == dir ? "is not a folder" : p.string() + " is not a folder";
    }
    if (p == p.parent_path()) break;
  }
  return {};
}

// The input system hears every SDL event and the size of the screen touches are measured on.
void tellInputScreenSize(Engine& e, glm::ivec2 size) {
  if (auto* input = e.system<Input>()) input->setScreenSize(size.x, size.y);
}

void tellInputEvent(Engine& e, const SDL_Event& ev) {
  if (auto* input = e.system<Input>()) input->handleSdlEvent(ev);
}

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() = default;

void App::showError(const char* title, const std::string& message) const {
  if (!options_.headless &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, wrapForDialog(message).c_str(),
                               nullptr) != 0) {
    // No box could be drawn (an X server without fonts): the log is all there is.
    Log::warning(std::string("no message box: ") + SDL_GetError());
  }
}

int App::cannotStart(const std::string& what, int exitCode) {
  const std::string message = "the game cannot start: " + what;
  Log::error(message);
  showError("The game cannot start", message);
  return exitCode;
}

int App::run() {
  // What the command line names must be there before anything runs on it.
  for (const std::string& root : options_.assetRoots) {
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
      return cannotStart("--assets " + root + " is no folder", 2);
    }
  }
  if (const std::string why = unusableDataDir(options_.dataDir); !why.empty()) {
    return cannotStart(
        "--data-dir " + options_.dataDir.string() + " " + why + ": nothing could be saved", 2);
  }
  const StopSignals stopSignals;
#if defined(__GLIBC__)
  // glibc raises its threshold for giving large blocks their own pages each time it frees
  // one, so after the first decoded picture is freed the next ones come from the heaps (one
  // per decoding thread) and stay resident there after they are freed: about 35 MB of a
  // game in a window. A fixed threshold hands every large block back when it is freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  if (options_.timing > 0) timing_ = std::make_unique<TickTiming>(options_.timing);
  engine_ = std::make_unique<Engine>();
  Engine& e = *engine_;
  if (timing_) {
    e.resources().setLoadListener(
        [t = timing_.get()](std::string_view kind, std::string_view path) {
          t->noteLoad(kind, path);
        });
  }
  if (options_.seed) e.random().seed(*options_.seed);
  for (auto it = options_.assetRoots.rbegin(); it != options_.assetRoots.rend(); ++it) {
    e.resources().addRoot(*it, true);
  }
  // Saved progress lives in the data folder; it is written when the app quits and when it
  // loses focus.
  prefs_ = std::make_unique<PreferenceStore>(PreferenceStore::fileIn(options_.dataDir));
  e.setPrefs(prefs_.get());
  e.addShutdownHook([store = prefs_.get()] { store->save(); });
  saveOnPause(e);
  // A headless run has nobody listening: mix into the dummy driver rather than wake a sound
  // card (or log its absence), unless the caller chose a driver.
  if (options_.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
  installAllModules(e, options_);
  e.addSystem(std::make_unique<ScenePreloader>(e));
  try {
    for (auto& setup : setups_) setup(e, options_);
  } catch (const std::exception& ex) {
    // Content the game cannot run with (a level table that cannot be played): stop before
    // the first frame rather than run a game that waits forever.
    return cannotStart(ex.what(), 1);
  }

  if (timing_) timing_->mark("set-up");
  RenderSystem* render = e.system<RenderSystem>();
  bool headless = options_.headless;
  // A headless run that is asked for no picture draws nothing: it goes without a renderer,
  // which spares it the graphics driver's start-up and memory. Everything but drawing works
  // the same without one.
  const bool drawing = !headless || options_.screenshot || options_.previewing();
  if (render && drawing) {
    RenderSystem::DeviceOptions device;
    device.headless = headless;
    device.width = options_.windowWidth;
    device.height = options_.windowHeight;
    device.designWidth = AppOptions::kDesignWidth;
    device.designHeight = AppOptions::kDesignHeight;
    device.artHeight = AppOptions::kArtHeight;
    // The first scene's pictures are decoded while the graphics driver starts, which keeps
    // this thread busy for a tenth of a second or more; the scene's preload takes them.
    if (auto* preloader = e.system<ScenePreloader>()) {
      try {
        render->textures().decodeAhead(preloader->collect(options_.scene).pictures,
                                       RenderSystem::expectedReduction(device),
                                       RenderSystem::expectedDensity(device));
      } catch (const std::exception&) {
        // A scene that cannot be read is reported when it loads.
      }
    }
    if (!render->open(device) && !headless) {
      Log::info("no window could be opened; running headless");
      device.headless = true;
      render->open(device);
    }
    headless = render->headless();
  }
  if (render) tellInputScreenSize(e, render->screenSize());
  // Only now: the thread's driver search must not meet the window's start-up in SDL, whose
  // set-up of its parts is not made for two threads at once.
  if (auto* audio = e.system<AudioSystem>()) audio->startOpening();
  if (timing_) timing_->mark("device");

  if (options_.script) {
    try {
      e.addSystem(ScriptRunner::open(e, *options_.script));
    } catch (const std::invalid_argument& ex) {
      return cannotStart(ex.what(), 2);
    }
  }

  if (options_.record) {
    try {
      e.addSystem(std::make_unique<InputRecorder>(e, *options_.record));
    } catch (const std::invalid_argument& ex) {
      return cannotStart(ex.what(), 2);
    }
  }

  try {
    e.loadSceneNow(options_.scene);
  } catch (const std::exception& ex) {
    Log::error(std::string("cannot start scene \"") + options_.scene + "\": " + ex.what());
    e.runShutdownHooks();
    return 1;
  }
  if (!e.sceneFailure().empty()) {
    e.runShutdownHooks();
    return cannotStart("scene \"" + options_.scene + "\" cannot be played: " + e.sceneFailure(), 2);
  }
  if (timing_) timing_->mark("scene");

  loop(headless);
  // A scene the game changed to could not be made: the run stopped there (exit code 2).
  if (!e.sceneFailure().empty()) {
    showError("The game cannot go on", "the game cannot go on: scene \"" + e.sceneName() +
                                           "\" cannot be played: " + e.sceneFailure());
  }
  if (auto* recorder = e.system<InputRecorder>()) recorder->finish(e.time().frameCount);

  if (timing_) timing_->beginShutdown();
  e.runShutdownHooks();
  // A run asked for a report that it cannot write has failed, however well it played.
  const bool reported =
      !options_.report || writeReport(*options_.report, makeReport(e, reportTypes_));
  const std::int64_t lastTick = e.time().frameCount;
  int exitCode = e.exitCode();
  if (exitCode == 0 && !reported) exitCode = 2;
  // Nobody hears a headless run: its silent device need not be waited for on the way out.
  if (auto* audio = e.system<AudioSystem>(); audio && headless) audio->leaveDeviceOpenAtExit();
  engine_.reset();
  // The last objects' onDestroy hooks ran after the shutdown save and may have written more;
  // with nothing new the file is left as it is.
  prefs_->save();
  prefs_.reset();
  if (timing_) timing_->print();
  // A picture was asked for: a run that ends without it has failed, whatever else went well.
  if (options_.previewing()) return exitCode;
  if (options_.screenshot && !screenshotSaved_ && exitCode == 0) {
    Log::error("no screenshot saved: frame " + std::to_string(options_.screenshotTick) +
               (lastTick < options_.screenshotTick
                    ? " was never reached (the run ended at " + std::to_string(lastTick) + ")"
                    : " could not be written to " + options_.screenshot->string()));
    return 1;
  }
  return exitCode;
}

void App::stopOnSignal() {
  if (const int signal = gStopSignal; signal != 0 && !engine_->quitRequested()) {
    Log::info(std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
    engine_->requestQuit(128 + signal);
  }
}

bool App::finished() const {
  const Engine& e = *engine_;
  if (e.quitRequested()) return true;
  const std::int64_t done = e.time().frameCount;
  if (options_.ticks) return done >= *options_.ticks;
  // Asked only for a picture: stop once it is taken.
  return !options_.previewing() && options_.screenshot && done >= options_.screenshotTick;
}

void App::tickOnce() {
  Engine& e = *engine_;
  if (timing_) timing_->beginTick(e.time().frameCount + 1, e.sceneName());
  e.tick();
  if (timing_) timing_->endTick();
  // A preview saves its own picture once its level is up.
  if (options_.previewing()) return;
  if (options_.screenshot && e.time().frameCount == options_.screenshotTick) {
    if (RenderSystem* render = e.system<RenderSystem>(); render && render->isOpen()) {
      render->draw();
      if (timing_) {
        timing_->noteFrame(e.sceneName(), render->lastDrawCalls(), render->lastTextureSwitches());
      }
      if (render->saveFrame(*options_.screenshot)) {
        screenshotSaved_ = true;
        Log::info("saved frame " + std::to_string(options_.screenshotTick) + " to " +
                  options_.screenshot->string());
      }
    } else {
      Log::error("no renderer: cannot take the screenshot");
    }
  }
}

bool App::pumpEvents() {
  Engine& e = *engine_;
  RenderSystem* render = e.system<RenderSystem>();
  if (!render || !render->isOpen()) return true;
  SDL_Event ev;
  auto poll = [&ev] {
    DriverAllocations driverScope;
    return SDL_PollEvent(&ev) != 0;
  };
  while (poll()) {
    tellInputEvent(e, ev);
    switch (ev.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        e.requestQuit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        pause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        pause(false);
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            render->refreshScreenSize();
            tellInputScreenSize(e, render->screenSize());
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            pause(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            pause(false);
            break;
          // A window taken off the screen without a minimise (an X window unmapped, a
          // desktop switched) is as gone as a minimised one. A headless window is hidden
          // from the start and plays all the same.
          case SDL_WINDOWEVENT_HIDDEN:
            if (!render->headless()) pause(true);
            break;
          case SDL_WINDOWEVENT_SHOWN:
            if (!render->headless()) pause(false);
            break;
          // A window behind another still shows the game, which goes on ticking: the game
          // pauses itself when it hears of the loss.
          case SDL_WINDOWEVENT_FOCUS_LOST:
            e.focusChanged(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            e.focusChanged(true);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  return !e.quitRequested();
}

void App::pause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Hidden, the app stops ticking altogether. The game hears of it as a focus change first,
  // which saves once per trip to the background: a phone may end the app there without a quit.
  engine_->focusChanged(!paused_);
  // The music must not play on behind another app, and must come back with the game.
  if (auto* audio = engine_->system<AudioSystem>()) audio->setPaused(paused_);
}

void App::loop(bool headless) {
  Engine& e = *engine_;
  RenderSystem* render = e.system<RenderSystem>();
  if (headless) {
    // A virtual clock: tick as fast as the machine allows. Frames are drawn only when one is
    // asked for, so long scripted runs are not slowed down by pictures nobody sees.
    AudioSystem* audio = e.system<AudioSystem>();
    while (!finished()) {
      pumpEvents();
      stopOnSignal();
      // A window that fell back to headless opened its device on a thread.
      if (audio) audio->finishOpening();
      if (finished()) break;
      tickOnce();
      if (timing_) timing_->firstFrameShown();
    }
    return;
  }

  // The real clock drives a fixed tick: the simulation runs at the target rate whatever the
  // display does, and each frame shows the latest tick.
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double pending = 0.0;
  AudioSystem* audio = e.system<AudioSystem>();
  while (!finished()) {
    stopOnSignal();
    if (!pumpEvents()) break;
    if (audio) audio->finishOpening();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - last) / frequency;
    last = now;
    if (paused_) {
      SDL_Delay(50);
      pending = 0.0;
      continue;
    }
    pending += elapsed;
    const double dt = 1.0 / e.time().targetFrameRate;
    int ran = 0;
    while (pending >= dt && ran < kMaxTicksPerFrame && !finished()) {
      tickOnce();
      pending -= dt;
      ++ran;
    }
    if (ran == kMaxTicksPerFrame) pending = std::min(pending, dt);
    // The first frame shown may come before the first tick: the scene as it was built.
    const bool timeFirstFrame = timing_ && !timing_->firstFrameDone();
    if (timeFirstFrame) timing_->mark(ran > 0 ? "first ticks" : "events");
    if (render && render->isOpen()) {
      if (timing_) timing_->beginDraw();
      render->draw();
      if (timing_) {
        timing_->endDraw();
        timing_->noteFrame(e.sceneName(), render->lastDrawCalls(), render->lastTextureSwitches());
      }
      if (timeFirstFrame) timing_->mark("first draw");
      render->present();  // waits for vsync
      if (timeFirstFrame) timing_->firstFrameShown();
      if (!statesPrepared_) {
        statesPrepared_ = true;
        render->prepareStates();
      }
    } else {
      SDL_Delay(1);
    }
  }
}

int App::main(int argc, char** argv, const Setup& setup, std::vector<std::string> reportTypes) {
  std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions options;
  try {
    options = AppOptions::parse(args);
  } catch (const std::invalid_argument& ex) {
    std::cerr << ex.what() << "\n" << AppOptions::usage();
    return 2;
  }
  if (options.help) {
    std::cout << AppOptions::usage();
    return 0;
  }
  App app(std::move(options));
  app.onSetup(setup);
  app.setReportTypes(std::move(reportTypes));
  return app.run();
}

}  // namespace eng
