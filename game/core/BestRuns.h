#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The player's own ten best runs, for a phone without a leaderboard: each game over writes its
// score, the level it reached and the day into the saved store beside the progress, best first.
namespace BestRuns {

inline constexpr std::size_t kKept = 10;

struct Run {
  std::int32_t score = 0;
  std::int32_t level = 0;  // the number the player saw, 1 for the first level
  std::int32_t date = 0;   // the day as yyyymmdd
  bool operator==(const Run&) const = default;
};

// Best first; at most kKept. Rows the store does not hold in full are left out.
std::vector<Run> Load();

// Adds the run and keeps the ten best (a later run goes below an equal score). `replacing`,
// when not negative, is the place an earlier record of the same run holds (a run that was
// revived and ended again counts once). Returns the run's place, or -1 when it is not among
// the ten.
int Record(const Run& run, int replacing = -1);

// Today, as yyyymmdd, in the local calendar.
std::int32_t Today();

// One row as the menu lists it: "1.", the score, "Level 12", "2026-12-31".
struct Row {
  std::string place;
  std::string score;
  std::string level;
  std::string date;
};
Row Format(std::size_t index, const Run& run);

}  // namespace BestRuns
