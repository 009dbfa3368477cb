// The result screen's sums for the three special kinds, with the screen's own examples, and the
// count-up that shows the total.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/BonusResult.h"

namespace {

using BonusResult::Counters;

struct Case {
  const char* what;
  int kind;
  Counters counters;
  int total;
  BonusResult::Rows rows;
};

Counters happy(int bottles, int bowi, int before, int misses) {
  Counters c;
  c.SpecialBottleNum = bottles;
  c.SpecialBowiNum = bowi;
  c.BeforeBowiNum = before;
  c.MissBottleNum = misses;
  return c;
}

Counters crazy(float lassTime, int broken, int all, int left) {
  Counters c;
  c.lassTime = lassTime;
  c.SpecialBottleNum = broken;
  c.SpecialAllButtleNum = all;
  c.BottleNum = left;
  return c;
}

Counters doubleGun(int score, int targets, int tagScore) {
  Counters c;
  c.SpecialScord = score;
  c.SpecialBottleNum = targets;
  c.SpecialTagScord = tagScore;
  return c;
}

TEST(BonusResult, EachKindAddsUpItsCountersAndShowsItsRows) {
  const std::vector<Case> cases = {
      {"happy: 30 bottles, 2 falling-object hits, 50 bullets and 1 miss",
       0,
       happy(30, 2, 50, 1),
       720,
       {"Scord:", "600", "100", "20"}},
      {"happy: three misses take more bullets than were left",
       0,
       happy(0, 0, 100, 3),
       0,
       {"Scord:", "0", "0", "0"}},
      {"happy: the falling object alone",
       0,
       happy(0, 5, 120, 0),
       1250,
       {"Scord:", "0", "1200", "50"}},
      {"crazy: 1234 left on the timer, 15 of 20 broken, 5 left",
       1,
       crazy(1234.0f, 15, 20, 5),
       1980,
       {"Time bonus:", "1230", "75%", "750"}},
      {"crazy: out of time", 1, crazy(1.0f, 20, 20, 0), 1000, {"Time bonus:", "0", "100%", "1000"}},
      // 0.125 s to two decimals: a half goes to the even 0.12.
      {"crazy: a half rounds to even",
       1,
       crazy(125.0f, 0, 4, 4),
       120,
       {"Time bonus:", "120", "0%", "0"}},
      {"crazy: a ring without targets scores its time only",
       1,
       crazy(1500.0f, 0, 0, 0),
       1500,
       {"Time bonus:", "1500", "0%", "0"}},
      {"double gun: 120 hit points, 4 targets, 50 target points",
       2,
       doubleGun(120, 4, 50),
       290,
       {"Premiums:", "50", "120", "120"}},
  };
  for (const Case& c : cases) {
    const BonusResult::Values v = BonusResult::Compute(c.kind, c.counters);
    EXPECT_TRUE(v.known) << c.what;
    EXPECT_EQ(v.s1, c.total) << c.what;
    const BonusResult::Rows rows = BonusResult::Format(c.kind, v);
    EXPECT_EQ(rows.label, c.rows.label) << c.what;
    EXPECT_EQ(rows.bottle, c.rows.bottle) << c.what;
    EXPECT_EQ(rows.bull, c.rows.bull) << c.what;
    EXPECT_EQ(rows.bowi, c.rows.bowi) << c.what;
  }
  EXPECT_FALSE(BonusResult::Compute(3, happy(30, 2, 50, 1)).known) << "no fourth kind";
  EXPECT_EQ(BonusResult::Format(-1, {}).label, "");
}

TEST(BonusResult, EachKindNamesItsRowsForWhatTheyCount) {
  struct NameCase {
    int kind;
    Counters counters;
    std::vector<std::string> shown;  // each row's name, then its value
  };
  const std::vector<NameCase> cases = {
      {0, happy(30, 2, 50, 1), {"Scord:", "600", "Bullet bonus", "100", "Lantern bonus", "20"}},
      {1,
       crazy(1234.0f, 15, 20, 5),
       {"Time bonus:", "1230", "Ring cleared", "75%", "Bottle bonus", "750"}},
      {2, doubleGun(120, 4, 50), {"Premiums:", "50", "Hit points", "120", "Bottle bonus", "120"}},
  };
  for (const NameCase& c : cases) {
    const BonusResult::Rows r =
        BonusResult::Format(c.kind, BonusResult::Compute(c.kind, c.counters));
    EXPECT_EQ((std::vector<std::string>{r.label, r.bottle, r.bullName, r.bull, r.bowiName, r.bowi}),
              c.shown)
        << c.kind;
  }
}

TEST(BonusResult, CountUpClimbsInEightyOneEqualStepsThenShowsTheTotal) {
  struct CountCase {
    int total;
    std::vector<int> some;  // steps 0, 1, 40, 80
    int last;
  };
  const std::vector<CountCase> cases = {
      {720, {0, 0, 0, 0}, 720},          // below 800: 81 steps of 0
      {2000, {0, 20, 800, 1600}, 2000},  // steps of 20 up to 1600
      {1987, {0, 20, 800, 1600}, 1980},  // the total rounded down to tens
      {0, {0, 0, 0, 0}, 0},
  };
  for (const CountCase& c : cases) {
    const std::vector<int> steps = BonusResult::CountUp(c.total);
    ASSERT_EQ(steps.size(), 82u) << c.total;
    EXPECT_EQ(steps[0], c.some[0]) << c.total;
    EXPECT_EQ(steps[1], c.some[1]) << c.total;
    EXPECT_EQ(steps[40], c.some[2]) << c.total;
    EXPECT_EQ(steps[80], c.some[3]) << c.total;
    EXPECT_EQ(steps[81], c.last) << c.total;
  }
}

}  // namespace
