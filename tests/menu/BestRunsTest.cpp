// RANKS without a leaderboard: the player's own ten best runs, kept in the saved store, best
// first, listed by the menu with their level and day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/ui/Text.h"
#include "game/core/BestRuns.h"

namespace menutest {
namespace {

class BestRunsList : public MenuFixture {
 protected:
  std::string column(const char* name) {
    eng::GameObject* pop = menu()->RanksPop.get();
    eng::Transform* t = pop ? pop->transform().find(std::string("Panel/") + name) : nullptr;
    const eng::Text* text = t ? t->gameObject().getComponent<eng::Text>() : nullptr;
    return text ? text->text : "(none)";
  }
};

TEST_F(BestRunsList, TheTenBestAreKeptBestFirstAndARevivedRunCountsOnce) {
  openMenu();
  struct Step {
    const char* what;
    BestRuns::Run run;
    int replacing;
    int place;  // what Record answers
  };
  const std::vector<Step> steps = {
      {"the first run heads the list", {300, 4, 20261201}, -1, 0},
      {"a better one goes above it", {900, 11, 20261202}, -1, 0},
      {"an equal score goes below the earlier run", {300, 5, 20261203}, -1, 2},
      {"the same run revived and ended again replaces its row", {1200, 14, 20261202}, 0, 0},
  };
  for (const Step& s : steps) EXPECT_EQ(BestRuns::Record(s.run, s.replacing), s.place) << s.what;
  const std::vector<BestRuns::Run> kept = BestRuns::Load();
  const std::vector<BestRuns::Run> expected = {
      {1200, 14, 20261202}, {300, 4, 20261201}, {300, 5, 20261203}};
  EXPECT_EQ(kept, expected);

  // Ten more runs of 400 to 1300: the ten best stay, the weakest go, and a run below all ten
  // is not listed.
  for (int score = 400; score <= 1300; score += 100) BestRuns::Record({score, 7, 20261210});
  EXPECT_EQ(BestRuns::Record({10, 1, 20261211}), -1);
  const std::vector<BestRuns::Run> ten = BestRuns::Load();
  ASSERT_EQ(ten.size(), BestRuns::kKept);
  EXPECT_EQ(ten.front().score, 1300);
  EXPECT_EQ(ten[1], (BestRuns::Run{1200, 14, 20261202})) << "the earlier 1200 stays above";
  EXPECT_EQ(ten.back().score, 500);
  EXPECT_EQ(stored("BESTRUN_SCORE_0"), 1300) << "kept in the saved store";
}

TEST_F(BestRunsList, RanksListsThemWithTheirLevelAndDayAndSaysSoWhenThereAreNone) {
  openMenu();
  ASSERT_TRUE(press("GetSecord"));
  engine_.tick();
  ASSERT_NE(shown("RanksPop"), nullptr) << "no leaderboard here: the player's own list";
  EXPECT_NE(shown("Empty"), nullptr);
  EXPECT_EQ(column("Scores"), "");
  ASSERT_TRUE(press("CloseRanks"));
  engine_.tick();
  EXPECT_EQ(shown("RanksPop"), nullptr);

  BestRuns::Record({250, 3, 20261130});
  BestRuns::Record({1840, 12, 20261231});
  ASSERT_TRUE(press("GetSecord"));
  engine_.tick();
  EXPECT_EQ(shown("Empty"), nullptr);
  EXPECT_EQ(column("Places"), "1.\n2.");
  EXPECT_EQ(column("Scores"), "1840\n250");
  EXPECT_EQ(column("Levels"), "Level 12\nLevel 3");
  EXPECT_EQ(column("Dates"), "2026-12-31\n2026-11-30");
  // The back key closes it, as it closes the menu's other pop-ups.
  engine_.backPressed();
  engine_.tick();
  EXPECT_EQ(shown("RanksPop"), nullptr);
}

}  // namespace
}  // namespace menutest
