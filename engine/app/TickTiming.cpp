#include "engine/app/TickTiming.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <unistd.h>

namespace eng {

namespace {
const TickTiming::Clock::time_point kProcessStart = TickTiming::Clock::now();
// Resident memory now, in MB (0 where /proc is not there).
double residentMb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0.0;
  long pages = 0, resident = 0;
  const bool read = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
  std::fclose(f);
  return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6
              : 0.0;
}

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

}  // namespace

TickTiming::Clock::time_point TickTiming::processStart() {
  return kProcessStart;
}

TickTiming::TickTiming(int worstCount) : worstCount_(std::max(worstCount, 1)) {}

double TickTiming::msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void TickTiming::noteLoad(std::string_view kind, std::string_view resourcePath) {
  if (drawing_) {
    if (!drawLoads_.empty()) drawLoads_ += ", ";
    drawLoads_.append("drawing ").append(kind).append(" ").append(resourcePath);
    return;
  }
  if (tickStart_ == Clock::time_point{}) return;  // start-up loads are counted as start-up
  if (kind == "scene") current_.sceneLoaded = true;
  if (!current_.loads.empty()) current_.loads += ", ";
  current_.loads.append(kind).append(" ").append(resourcePath);
}

void TickTiming::mark(std::string_view stage) {
  marks_.push_back({std::string(stage), Clock::now(), residentMb()});
}

void TickTiming::beginTick(std::int64_t frame, const std::string& scene) {
  current_.frame = frame;
  current_.scene = scene;
  current_.loads.clear();
  current_.sceneLoaded = false;
  current_.sinceScene = ticksSinceScene_;
  tickStart_ = Clock::now();
  cpuStartMs_ = threadCpuMs();
}

void TickTiming::keep(Tick tick, std::vector<Tick>& list) const {
  if (static_cast<int>(list.size()) == worstCount_ && tick.ms <= list.back().ms) return;
  auto at = std::upper_bound(list.begin(), list.end(), tick.ms,
                             [](double ms, const Tick& t) { return ms > t.ms; });
  list.insert(at, std::move(tick));
  if (static_cast<int>(list.size()) > worstCount_) list.pop_back();
}

void TickTiming::endTick() {
  const bool sceneLoaded = current_.sceneLoaded;
  current_.ms = threadCpuMs() - cpuStartMs_;
  current_.wallMs = msBetween(tickStart_, Clock::now());
  tickStart_ = {};
  ++ticks_;
  totalMs_ += current_.ms;
  totalWallMs_ += current_.wallMs;
  if (sceneLoaded) current_.sinceScene = 0;
  if (current_.sinceScene >= 2 && !current_.loads.empty()) {
    lateLoads_ += 1 + std::count(current_.loads.begin(), current_.loads.end(), ',');
    if (lateLoadList_.size() < 400) {
      lateLoadList_ += (lateLoadList_.empty() ? "" : ", ") + current_.loads;
    }
  }
  if (current_.sinceScene >= 2) {
    worstSteadyMs_ = std::max(worstSteadyMs_, current_.ms);
    worstSteadyWallMs_ = std::max(worstSteadyWallMs_, current_.wallMs);
    if (current_.ms > 2.0) ++steadyOver2ms_;
    keep(current_, worstSteady_);
  }
  keep(current_, worst_);
  ticksSinceScene_ = sceneLoaded ? 1 : std::min(ticksSinceScene_ + 1, 2);
}

void TickTiming::beginDraw() {
  drawing_ = true;
  drawLoads_.clear();
}

void TickTiming::endDraw() {
  drawing_ = false;
  if (ticksSinceScene_ < 2 || drawLoads_.empty()) return;
  lateLoads_ += 1 + std::count(drawLoads_.begin(), drawLoads_.end(), ',');
  if (lateLoadList_.size() < 400) lateLoadList_ += (lateLoadList_.empty() ? "" : ", ") + drawLoads_;
}

void TickTiming::noteFrame(const std::string& scene, int draws, int textureSwitches) {
  auto it = std::find_if(frames_.begin(), frames_.end(),
                         [&](const Frames& f) { return f.scene == scene; });
  if (it == frames_.end()) it = frames_.insert(frames_.end(), Frames{scene});
  ++it->frames;
  it->draws += draws;
  it->mostDraws = std::max(it->mostDraws, draws);
  it->switches += textureSwitches;
  it->mostSwitches = std::max(it->mostSwitches, textureSwitches);
}

void TickTiming::firstFrameShown() {
  if (firstFrame_ == Clock::time_point{}) firstFrame_ = Clock::now();
}

void TickTiming::print() const {
  std::string stages;
  Clock::time_point last = kProcessStart;
  std::string memory;
  for (const Mark& m : marks_) {
    char part[96];
    std::snprintf(part, sizeof part, "%s%s %.1f ms", stages.empty() ? "" : ", ", m.stage.c_str(),
                  msBetween(last, m.at));
    stages += part;
    std::snprintf(part, sizeof part, "%s%s %.1f MB", memory.empty() ? "" : ", ", m.stage.c_str(),
                  m.residentMb);
    memory += part;
    last = m.at;
  }
  if (firstFrame_ != Clock::time_point{}) {
    std::printf("timing: first frame %.1f ms after start (%s, then %.1f ms)\n",
                msBetween(kProcessStart, firstFrame_), stages.c_str(),
                msBetween(last, firstFrame_));
  }
  const double n = ticks_ ? static_cast<double>(ticks_) : 1.0;
  std::printf(
      "timing: %lld ticks, mean %.3f ms (wall %.3f ms); after the first frame of a scene: "
      "worst %.2f ms (wall %.2f ms), %lld over 2 ms\n",
      static_cast<long long>(ticks_), totalMs_ / n, totalWallMs_ / n, worstSteadyMs_,
      worstSteadyWallMs_, static_cast<long long>(steadyOver2ms_));
  std::printf("timing: read from disk after the first frame of a scene: %lld%s%s\n",
              static_cast<long long>(lateLoads_), lateLoadList_.empty() ? "" : ": ",
              lateLoadList_.c_str());
  for (const Frames& f : frames_) {
    const double frames = static_cast<double>(std::max<std::int64_t>(f.frames, 1));
    std::printf(
        "timing: draws per frame in \"%s\": mean %.1f, most %d; texture switches mean %.1f, "
        "most %d (%lld frames)\n",
        f.scene.c_str(), static_cast<double>(f.draws) / frames, f.mostDraws,
        static_cast<double>(f.switches) / frames, f.mostSwitches, static_cast<long long>(f.frames));
  }
  auto list = [](const char* title, const std::vector<Tick>& ticks) {
    std::printf("timing: %s\n", title);
    for (const Tick& t : ticks) {
      const char* when = t.sinceScene == 0   ? " (loads the next scene)"
                         : t.sinceScene == 1 ? " (first tick of the scene)"
                                             : "";
      std::printf("  tick %lld \"%s\"%s %.2f ms (wall %.2f ms)%s%s\n",
                  static_cast<long long>(t.frame), t.scene.c_str(), when, t.ms, t.wallMs,
                  t.loads.empty() ? "" : ": ", t.loads.c_str());
    }
  };
  list("slowest ticks", worst_);
  list("slowest ticks after the first frame of a scene", worstSteady_);
  std::printf("timing: resident memory after %s; at the end %.1f MB\n", memory.c_str(),
              residentMb());
  if (shutdownStart_ != Clock::time_point{}) {
    std::printf("timing: shutdown %.1f ms\n", msBetween(shutdownStart_, Clock::now()));
  }
  std::fflush(stdout);
}

}  // namespace eng
