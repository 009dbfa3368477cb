#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "game/core/GameRule.h"
#include "game/core/Stagetable.h"
#include "game/core/WeightList.h"

namespace {

using DataClass::Stagetable;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct DrawCase {
  std::vector<float> weights;
  float u;  // the uniform number, 0 to 1
  int index;
};

TEST(ChooseRandom, DrawsByWeightAndFallsToTheLastIndexPastEveryWeight) {
  const DrawCase cases[] = {
      // Weights 1, 0, 3: r = 4u. Below 1 gives 0, from 1 to 4 (4 included) gives 2.
      {{1, 0, 3}, 0.0f, 0},
      {{1, 0, 3}, 0.249f, 0},
      {{1, 0, 3}, 0.25f, 2},
      {{1, 0, 3}, 0.6f, 2},
      {{1, 0, 3}, 1.0f, 2},
      // All zero: the last index, whatever its weight.
      {{0, 0, 0}, 0.0f, 2},
      {{0, 0, 0}, 1.0f, 2},
      // Three gunRate entries and four zeros: guns 3 to 5 never, gun 6 only at exactly 1.
      {{0.25f, 0.25f, 0.5f, 0, 0, 0, 0}, 0.0f, 0},
      {{0.25f, 0.25f, 0.5f, 0, 0, 0, 0}, 0.3f, 1},
      {{0.25f, 0.25f, 0.5f, 0, 0, 0, 0}, 0.999f, 2},
      {{0.25f, 0.25f, 0.5f, 0, 0, 0, 0}, 1.0f, 6},
  };
  for (const DrawCase& c : cases) {
    EXPECT_EQ(GameRule::ChooseRandom(c.weights, c.u), c.index) << "u " << c.u;
  }
}

TEST(GunRates, ReadsTheSecondPartOfEachEntryAndFillsUpToSeven) {
  EXPECT_THAT(
      WeightList::GunRates("win94,25;kar98,15;awm,5;shotgun,20;m16,10;thomson,20;gatling,5"),
      ElementsAre(25, 15, 5, 20, 10, 20, 5));
  EXPECT_THAT(WeightList::GunRates("a,50; b, 12.5 ;c,0"), ElementsAre(50, 12.5f, 0, 0, 0, 0, 0));
  // Only the second part is read: a third one is ignored, the label may be anything.
  EXPECT_THAT(WeightList::GunRates(",1,9"), ElementsAre(1, 0, 0, 0, 0, 0, 0));
}

TEST(GunRates, BadListsAreContentErrorsThatSayWhatIsWrong) {
  const struct {
    const char* cell;
    const char* says;
  } cases[] = {
      {"a,1;b,1;c,1;d,1;e,1;f,1;g,1;h,1", "more than 7 entries"},
      {"a,1;b1", "entry 2 \"b1\" has no \",\""},
      {"a,1;", "entry 2 \"\" has no \",\""},
      {"", "entry 1 \"\" has no \",\""},
      {"a,lots", "entry 1 \"a,lots\" has no weight"},
      {"a,", "has no weight"},
      {"a,1x", "has no weight"},
      {"a,nan", "has no weight"},
  };
  for (const auto& c : cases) {
    try {
      WeightList::GunRates(c.cell);
      ADD_FAILURE() << "accepted \"" << c.cell << "\"";
    } catch (const eng::ContentError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.cell;
    }
  }
}

TEST(GunRates, TheRowCheckNamesTheGunRateCell) {
  Stagetable row;
  row.box = "prop,1;gun,1;gun,1";
  row.gunRate = "a,50";
  EXPECT_NO_THROW(row.CheckCells());
  row.gunRate = "a;b";
  try {
    row.CheckCells();
    ADD_FAILURE() << "accepted";
  } catch (const Stagetable::CellError& e) {
    EXPECT_EQ(e.field, "gunRate");
  }
}

TEST(GunLogName, IsTheTemplatesFileNameInLowerCase) {
  EXPECT_EQ(GameRule::GunLogName("Prefab/gun/win94"), "win94");
  EXPECT_EQ(GameRule::GunLogName("Prefab/gun/M16"), "m16");
  EXPECT_EQ(GameRule::GunLogName("gatling"), "gatling");
}

}  // namespace
