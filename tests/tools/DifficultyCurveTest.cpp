// The per-level table of an autoplayed run: games count once per level however often they
// try it, the means are over the attempts that ended, and the CSV carries what a merge needs.
#include "game/tools/DifficultyCurve.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(DifficultyCurve, GamesCountOnceAndMeansAreOverAttempts) {
  DifficultyCurve curve;
  curve.skill = "novice";
  // Game 0 wins level 1, loses level 2, takes the relive and loses it again.
  curve.Reached(0, 1);
  curve.Ended(0, 1, true, 6, 3, 6);
  curve.Reached(0, 2);
  curve.Ended(0, 2, false, 0, 9, 10);
  curve.Reached(0, 2);
  curve.Ended(0, 2, false, 0, 12, 5);
  // Game 1 loses level 1.
  curve.Reached(1, 1);
  curve.Ended(1, 1, false, 0, 5, 2);

  const auto& rows = curve.rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at(1).reached, 2);
  EXPECT_EQ(rows.at(1).won, 1);
  EXPECT_EQ(rows.at(2).reached, 1) << "a relive is a second attempt, not a second game";
  EXPECT_EQ(rows.at(2).attempts, 2);
  EXPECT_EQ(rows.at(2).won, 0);

  std::ostringstream csv;
  curve.WriteCsv(csv);
  EXPECT_EQ(csv.str(),
            "skill,level,reached,won,attempts,mean_bullets_left,mean_shots,mean_score_gained\n"
            "novice,1,2,1,2,3.00,4.00,4.00\n"
            "novice,2,1,0,2,0.00,10.50,7.50\n");
}

TEST(DifficultyCurve, AWinAfterARetryCountsOnce) {
  DifficultyCurve curve;
  curve.Ended(0, 4, true, 1, 2, 3);
  curve.Ended(0, 4, true, 1, 2, 3);
  EXPECT_EQ(curve.rows().at(4).reached, 1);
  EXPECT_EQ(curve.rows().at(4).won, 1);
}

}  // namespace
