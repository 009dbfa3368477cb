#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <utility>

#include "engine/core/System.h"
#include "engine/input/InputEvent.h"

namespace eng {

class Engine;

// A script's position (a fraction of the screen across or down) in pixels of a screen `size`
// pixels that way: the one conversion both the script reader and the recorder use, in double
// so that the recorder can always find a fraction that gives back the very pixel it saw.
inline float scriptPixel(double fraction, int size) {
  return static_cast<float>(fraction * static_cast<double>(size));
}

// Writes the input of a run as a script (the format ScriptRunner reads), so that the run can
// be played again headless, tick for tick: every finger and the left mouse button as raw
// down / move / up / cancel lines with a finger number each, the back key and the script's
// own presses as press lines, and every change of focus. Positions are fractions of the
// screen the game measures touches on (its design size, inside any letterbox), so a replay
// does not depend on the window the run was played in.
//
// Input hands over each pointer event in the tick it takes it, before any waiting for a later
// tick: a replay queues the same events for the same ticks and Input treats them alike.
class InputRecorder : public System {
 public:
  // Throws std::invalid_argument when the file cannot be written.
  InputRecorder(Engine& engine, const std::filesystem::path& file);
  void step(Phase) override {}
  Phases phases() const override { return 0; }

  // A pointer event Input took at `tick`, on a screen of `screen` pixels.
  void pointer(std::int64_t tick, const InputEvent& event, glm::ivec2 screen);
  // A press of the named control, or of "BACK" (the back key).
  void press(std::int64_t tick, const std::string& name);
  // The last line: where the run ended, which a replay gives as its --ticks.
  void finish(std::int64_t lastTick);

  // The shortest decimal fraction of `size` pixels that scriptPixel turns back into exactly
  // `pixels`, clamped to 0..1: a touch on a letterbox bar is recorded at the nearest edge.
  static std::string fractionOf(float pixels, int size);

 private:
  void write(const std::string& line);

  Engine& engine_;
  std::filesystem::path file_;
  std::ofstream out_;
  bool failed_ = false;
  // Recorded finger numbers, by pointer (mouse, platform finger id), in order of first
  // appearance: the same pointer keeps its number, so a replay keeps the fingers apart as the
  // run did.
  std::map<std::pair<bool, std::int64_t>, std::int64_t> fingers_;
  bool mouseDown_ = false;
};

}  // namespace eng
