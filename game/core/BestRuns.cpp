#include "game/core/BestRuns.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "game/core/PlayerSaver.h"

namespace BestRuns {

namespace {

std::string key(const char* what, std::size_t i) {
  return std::string("BESTRUN_") + what + "_" + std::to_string(i);
}

void save(const std::vector<Run>& runs) {
  for (std::size_t i = 0; i < kKept; ++i) {
    const Run run = i < runs.size() ? runs[i] : Run{};
    PlayerSaver::SaveInt(key("SCORE", i), run.score);
    PlayerSaver::SaveInt(key("LEVEL", i), run.level);
    PlayerSaver::SaveInt(key("DATE", i), run.date);
  }
}

}  // namespace

std::vector<Run> Load() {
  std::vector<Run> runs;
  for (std::size_t i = 0; i < kKept; ++i) {
    const Run run{PlayerSaver::GetInt(key("SCORE", i)), PlayerSaver::GetInt(key("LEVEL", i)),
                  PlayerSaver::GetInt(key("DATE", i))};
    // A row without a level or a day was never written (or was damaged): no run to show.
    if (run.level <= 0 || run.date <= 0) continue;
    runs.push_back(run);
  }
  std::stable_sort(runs.begin(), runs.end(),
                   [](const Run& a, const Run& b) { return a.score > b.score; });
  return runs;
}

int Record(const Run& run, int replacing) {
  std::vector<Run> runs = Load();
  if (replacing >= 0 && static_cast<std::size_t>(replacing) < runs.size()) {
    runs.erase(runs.begin() + replacing);
  }
  const auto at = std::upper_bound(runs.begin(), runs.end(), run,
                                   [](const Run& a, const Run& b) { return a.score > b.score; });
  const auto place = static_cast<std::size_t>(at - runs.begin());
  runs.insert(at, run);
  if (runs.size() > kKept) runs.resize(kKept);
  save(runs);
  return place < kKept ? static_cast<int>(place) : -1;
}

std::int32_t Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

Row Format(std::size_t index, const Run& run) {
  char day[16];
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", run.date / 10000, run.date / 100 % 100,
                run.date % 100);
  return {std::to_string(index + 1) + ".", std::to_string(run.score),
          "Level " + std::to_string(run.level), day};
}

}  // namespace BestRuns
