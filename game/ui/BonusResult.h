#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The arithmetic of a special level's result screen, kept apart from the widgets so that each
// kind's sums can be checked on their own.
namespace BonusResult {

// What the rules and the special timer counted, under their own names.
struct Counters {
  std::int32_t SpecialBottleNum = 0;
  std::int32_t SpecialBowiNum = 0;
  std::int32_t BeforeBowiNum = 0;
  std::int32_t MissBottleNum = 0;
  float lassTime = 0.0f;
  std::int32_t SpecialAllButtleNum = 0;
  std::int32_t BottleNum = 0;
  std::int32_t SpecialScord = 0;
  std::int32_t SpecialTagScord = 0;
};

// The four values the result texts are made of: s1 the total, s2 to s4 by kind (happy: hit
// bottles, bullets kept, falling-object hits; crazy: time part, cleared share, bottles part;
// double gun: target points, hit points, bottles part).
struct Values {
  std::int32_t s1 = 0;
  std::int32_t s2 = 0;
  std::int32_t s3 = 0;
  std::int32_t s4 = 0;
  // Whether the kind is one of the three; another kind computes nothing.
  bool known = false;
};

// Kind 0 happy, 1 crazy, 2 double gun. The total (s1) is what the run gains.
Values Compute(std::int32_t kind, const Counters& c);

// What the result screen shows for the values of a kind: three rows, each with its name and
// its value. The first row's name is the kind's own heading ("Scord:", "Time bonus:",
// "Premiums:"); the other two are named for what they count in that kind.
struct Rows {
  std::string label;
  std::string bottle;
  std::string bull;
  std::string bowi;
  std::string bullName;
  std::string bowiName;
};
Rows Format(std::int32_t kind, const Values& v);

// What the total's count-up shows at each of its 82 steps: 81 equal steps from 0, then the
// total itself rounded down to tens.
std::vector<std::int32_t> CountUp(std::int32_t total);

// The crazy level's time part for the timer's last value.
std::int32_t CrazyTimePart(float lassTime);

}  // namespace BonusResult
