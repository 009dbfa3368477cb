#include "engine/app/App.h"

#include <iostream>

#include "engine/app/Modules.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace eng {

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() = default;

int App::run() {
  engine_ = std::make_unique<Engine>();
  Engine& e = *engine_;
  if (options_.seed) e.random().seed(*options_.seed);
  for (auto it = options_.assetRoots.rbegin(); it != options_.assetRoots.rend(); ++it) {
    e.resources().addRoot(*it, true);
  }
  // Saved progress lives in the data folder; it is written when the app pauses and quits.
  prefs_ = std::make_unique<PreferenceStore>(PreferenceStore::fileIn(options_.dataDir));
  e.setPrefs(prefs_.get());
  e.addShutdownHook([store = prefs_.get()] { store->save(); });
  installAllModules(e, options_);
  for (auto& setup : setups_) setup(e, options_);

  try {
    e.loadSceneNow(options_.scene);
  } catch (const std::exception& ex) {
    Log::error(std::string("cannot start scene \"") + options_.scene + "\": " + ex.what());
    e.runShutdownHooks();
    return 1;
  }

  while (!e.quitRequested()) {
    if (options_.ticks && e.time().frameCount >= *options_.ticks) break;
    e.tick();
  }
  e.runShutdownHooks();
  engine_.reset();
  prefs_.reset();
  return 0;
}

int App::main(int argc, char** argv, const Setup& setup) {
  std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions options;
  try {
    options = AppOptions::parse(args);
  } catch (const std::invalid_argument& ex) {
    std::cerr << ex.what() << "\n" << AppOptions::usage();
    return 2;
  }
  App app(std::move(options));
  app.onSetup(setup);
  return app.run();
}

}  // namespace eng
