#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The --timing report of a run: how long start-up took to the first frame, the slowest ticks
// with what each of them read from disk, and how long the shutdown took. Ticks are ranked by
// the main thread's processor time, which a busy machine does not inflate the way it does the
// wall clock (both are shown). It costs four clock reads a tick and is made only when asked
// for, so the shipped loop never carries it.
class TickTiming {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TickTiming(int worstCount);

  void noteLoad(std::string_view kind, std::string_view resourcePath);
  // Marks the end of a stage of start-up ("set-up", "device", "scene"), timed from the last.
  void mark(std::string_view stage);
  void beginTick(std::int64_t frame, const std::string& scene);
  void endTick();
  // A frame drawn in a window: what it reads counts like what a tick reads.
  void beginDraw();
  void endDraw();
  // A drawn frame's draws and texture switches (RenderSystem's counters), kept per scene.
  void noteFrame(const std::string& scene, int draws, int textureSwitches);
  // The first frame is on screen (a windowed run) or ticked (a headless one).
  void firstFrameShown();
  bool firstFrameDone() const { return firstFrame_ != Clock::time_point{}; }
  void beginShutdown() { shutdownStart_ = Clock::now(); }
  // Prints the report to standard output.
  void print() const;

  // When the process started, as near as a program can tell (static initialisation).
  static Clock::time_point processStart();

 private:
  struct Tick {
    double ms = 0.0;  // processor time of the main thread
    double wallMs = 0.0;
    std::int64_t frame = 0;
    std::string scene;
    std::string loads;
    int sinceScene = 0;  // 0: the tick that loaded its scene, 1: the scene's first tick
    bool sceneLoaded = false;
  };
  static double msBetween(Clock::time_point a, Clock::time_point b);
  void keep(Tick tick, std::vector<Tick>& list) const;

  int worstCount_;
  struct Mark {
    std::string stage;
    Clock::time_point at;
    double residentMb = 0.0;
  };
  std::vector<Mark> marks_;
  Clock::time_point firstFrame_{};
  Clock::time_point shutdownStart_{};
  Clock::time_point tickStart_{};
  double cpuStartMs_ = 0.0;
  Tick current_;
  int ticksSinceScene_ = 2;
  bool drawing_ = false;
  std::string drawLoads_;
  std::int64_t ticks_ = 0;
  double totalMs_ = 0.0;
  double totalWallMs_ = 0.0;
  double worstSteadyMs_ = 0.0;  // slowest tick after the first frame of its scene
  double worstSteadyWallMs_ = 0.0;
  std::int64_t steadyOver2ms_ = 0;
  // What was read from disk after the first frame of its scene: a preloaded scene reads
  // nothing then.
  std::int64_t lateLoads_ = 0;
  std::string lateLoadList_;
  std::vector<Tick> worst_;
  std::vector<Tick> worstSteady_;
  struct Frames {
    std::string scene;
    std::int64_t frames = 0;
    std::int64_t draws = 0;
    int mostDraws = 0;
    std::int64_t switches = 0;
    int mostSwitches = 0;
  };
  std::vector<Frames> frames_;  // in the order the scenes were first drawn
};

}  // namespace eng
