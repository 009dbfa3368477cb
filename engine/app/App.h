#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/core/Engine.h"

namespace eng {

// Runs a game on the engine: parses the command line, sets up the engine and its systems,
// loads the first scene and runs the frame loop until the game quits or the ticks run out.
class PreferenceStore;
class TickTiming;

class App {
 public:
  using Setup = std::function<void(Engine&, const AppOptions&)>;

  explicit App(AppOptions options);
  ~App();

  // Called once the engine exists and before the first scene loads (the game registers its
  // component types and anything else it needs here).
  void onSetup(Setup setup) { setups_.push_back(std::move(setup)); }

  // Returns the process exit code.
  int run();

  Engine& engine() { return *engine_; }
  const AppOptions& options() const { return options_; }

  // The usual main(): parse, set up, run; prints usage on a bad command line.
  // `reportTypes` are the component types whose fields --report writes.
  static int main(int argc, char** argv, const Setup& setup,
                  std::vector<std::string> reportTypes = {});

  void setReportTypes(std::vector<std::string> types) { reportTypes_ = std::move(types); }

 private:
  // The frame loop: headless ticks on a virtual clock, windowed ticks at the target rate
  // against the real clock and draws the latest tick.
  void loop(bool headless);
  void tickOnce();
  // Handles window and app events; false once the game should quit.
  bool pumpEvents();
  void pause(bool paused);
  bool finished() const;
  // A SIGTERM or SIGINT quits the run at the next tick with 128 plus the signal's number.
  void stopOnSignal();
  // Logs why the run cannot start (in a window also a message box) and gives `exitCode`.
  int cannotStart(const std::string& what, int exitCode);
  // An error message box in a window; nothing headless.
  void showError(const char* title, const std::string& message) const;

  AppOptions options_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<TickTiming> timing_;  // --timing only
  std::vector<Setup> setups_;
  std::vector<std::string> reportTypes_;
  bool paused_ = false;
  bool screenshotSaved_ = false;
  bool statesPrepared_ = false;
};

}  // namespace eng
