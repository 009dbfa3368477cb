// The gift's weights, as the draw and the table import read a `box` cell.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/ContentError.h"
#include "game/core/Stagetable.h"
#include "game/core/WeightList.h"

namespace {

TEST(GiftWeights, ThreeEntriesAreReadByTheirSecondPart) {
  struct Case {
    const char* box;
    std::array<float, 3> weights;
  } cases[] = {
      {"prop,60;gun,20;gun,20", {60, 20, 20}},
      {"prop,0;gun,0;gun,5", {0, 0, 5}},
      {"a, 1.5 ;b,2;c,0", {1.5f, 2, 0}},
      {"prop,1;gun,2;gun,3;extra,9", {1, 2, 3}},  // only the first three count
      {",4;,0;,1", {4, 0, 1}},                    // the labels are not read
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeightList::Box(c.box), c.weights) << c.box;
  }
}

TEST(GiftWeights, ABoxTheGiftCannotDrawFromSaysWhy) {
  struct Case {
    const char* box;
    const char* why;
  } cases[] = {
      {"", "found 0"},
      {"prop,60;gun,40", "found 2"},
      {"prop,60;gun40;gun,0", "entry 2 \"gun40\" has no \",\""},
      {"prop,;gun,1;gun,1", "entry 1 \"prop,\" has no weight"},
      {"prop,lots;gun,1;gun,1", "entry 1 \"prop,lots\" has no weight"},
  };
  for (const Case& c : cases) {
    try {
      WeightList::Box(c.box);
      ADD_FAILURE() << "accepted \"" << c.box << "\"";
    } catch (const eng::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
  // The row check names the cell's column, so the import can say where it is.
  DataClass::Stagetable row;
  row.gunRate = "a,50";
  row.box = "prop,60;gun,40";
  try {
    row.CheckCells();
    ADD_FAILURE() << "a row with a two-entry box passed";
  } catch (const DataClass::Stagetable::CellError& e) {
    EXPECT_EQ(e.field, "box");
  }
}

}  // namespace
