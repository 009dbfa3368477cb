#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace eng {

class Engine;

// Plays scripted input in headless runs. One action per line:
//   TICK tap X Y [F]     a touch down at TICK and up at the next tick
//   TICK down X Y [F]    a touch down
//   TICK move X Y [F]    the touch moves
//   TICK up X Y [F]      the touch goes up
//   TICK cancel [F]      the touch is cancelled where it is (as on a loss of focus)
//   TICK press NAME      presses the active button whose object is named NAME; "BACK" is the
//                        back key (Escape, Android's back)
//   TICK focus lost      the app loses focus, as when a call comes in; "focus gained" returns.
//                        It lands before the tick begins, where a window's would.
// X and Y go from 0 to 1 across and down the screen; F is the finger, a whole number (0
// unless given), so that several fingers can be down at once; "#" starts a comment.
// InputRecorder writes this format.
class ScriptRunner : public System {
 public:
  static constexpr const char* kBack = "BACK";
  // The latest tick a line may name.
  static constexpr std::int64_t kMaxTick = 12'000'000'000;
  // The largest finger number a line may name.
  static constexpr std::int64_t kMaxFinger = 2'147'483'647;

  struct Action {
    std::int64_t tick = 0;
    enum class Kind { Tap, Down, Move, Up, Cancel, Press, Focus } kind = Kind::Tap;
    double x = 0, y = 0;  // read as written: scriptPixel turns them into pixels
    std::int64_t finger = 0;
    std::string name;
    int line = 0;
  };

  // Throws std::invalid_argument naming the file, line and text of the first bad line.
  static std::vector<Action> parse(const std::string& text, const std::string& origin);
  // Line by line from `in`, each action handed to `take` as it is read.
  // `firstLine` numbers the first line read, for messages.
  static void parse(std::istream& in, const std::string& origin,
                    const std::function<void(Action&&)>& take, int firstLine = 1);
  static std::vector<Action> load(const std::filesystem::path& file);
  // The runner of a script file. The file is read through once to check every line; a script
  // in the order of its ticks (as recorded ones are) is then read again as the run reaches its
  // lines, so a script of any length costs the memory of a few lines. Throws
  // std::invalid_argument for a bad line or a file that cannot be read (a folder, say).
  static std::unique_ptr<ScriptRunner> open(Engine& engine, const std::filesystem::path& file);

  ScriptRunner(Engine& engine, std::vector<Action> actions);
  ~ScriptRunner() override;
  void step(Phase phase) override;
  Phases phases() const override { return phaseBit(Phase::Arrivals) | phaseBit(Phase::Input); }

  // What a press does: the engine calls the operation "Click" of the first component on the
  // named object that has one (the UI's buttons do; a button that is not interactable ignores it).
  // Returns false when nothing was pressed.
  static bool press(Engine& engine, const std::string& objectName);

 private:
  struct Stream;
  ScriptRunner(Engine& engine, std::unique_ptr<Stream> stream);
  // A press of the back key itself, not of a button that happens to be named "BACK".
  bool isBackKey(const Action& a) const;
  // Hands a touch to the input queue, or keeps a press or focus change for its tick.
  void take(Action&& a);
  // Reads the streamed script up to the lines of tick `upTo`.
  void readUpTo(std::int64_t upTo);

  Engine& engine_;
  std::vector<Action> presses_;
  std::unique_ptr<Stream> stream_;
};

}  // namespace eng
