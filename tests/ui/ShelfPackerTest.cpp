#include "engine/ui/ShelfPacker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using eng::ShelfPacker;
using Rect = ShelfPacker::Rect;

TEST(ShelfPackerTest, FillsAShelfThenOpensTheNextUntilThePageIsFull) {
  ShelfPacker page(100, 40);
  EXPECT_EQ(page.place(40, 10), (Rect{0, 0, 40, 10}));
  EXPECT_EQ(page.place(40, 9), (Rect{40, 0, 40, 9})) << "the same height class";
  EXPECT_EQ(page.place(40, 10), (Rect{0, 12, 40, 10})) << "no room left on the first shelf";
  EXPECT_EQ(page.place(20, 4), (Rect{0, 24, 20, 4})) << "too short for a shelf of 12";
  EXPECT_FALSE(page.place(10, 13).has_value()) << "12 pixels left, 16 needed";
  EXPECT_FALSE(page.place(101, 1).has_value());
  EXPECT_FALSE(page.place(0, 5).has_value());
  EXPECT_EQ(page.placed(), 4);
}

TEST(ShelfPackerTest, RoomGivenBackIsJoinedAndUsedAgain) {
  ShelfPacker page(100, 12);
  const Rect a = *page.place(30, 12), b = *page.place(30, 12), c = *page.place(30, 12);
  EXPECT_FALSE(page.place(30, 12).has_value());
  page.free(b);
  EXPECT_FALSE(page.place(40, 12).has_value()) << "30 + 10 apart";
  page.free(a);
  EXPECT_EQ(page.place(60, 12), (Rect{0, 0, 60, 12})) << "a and b joined";
  page.free(c);
  EXPECT_EQ(page.place(40, 12), (Rect{60, 0, 40, 12})) << "c joined with the end";
  EXPECT_EQ(page.placed(), 2);
}

TEST(ShelfPackerTest, AnEmptiedShelfTakesAnyHeightItHolds) {
  ShelfPacker page(50, 40);
  const Rect tall = *page.place(50, 40);
  EXPECT_FALSE(page.place(10, 4).has_value());
  page.free(tall);
  EXPECT_EQ(page.place(10, 4), (Rect{0, 0, 10, 4}));
}

// Rectangles coming and going at random never overlap and stay on the page.
TEST(ShelfPackerTest, PlacedRectanglesNeverOverlap) {
  std::mt19937 random(23);
  ShelfPacker page(256, 256);
  std::vector<Rect> live;
  int refused = 0;
  for (int step = 0; step < 5000; ++step) {
    if (!live.empty() && random() % 3 == 0) {
      const std::size_t i = random() % live.size();
      page.free(live[i]);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const int w = 4 + static_cast<int>(random() % 80), h = 4 + static_cast<int>(random() % 40);
    const auto r = page.place(w, h);
    if (!r) {
      ++refused;
      continue;
    }
    ASSERT_EQ(r->w, w);
    ASSERT_EQ(r->h, h);
    ASSERT_TRUE(r->x >= 0 && r->y >= 0 && r->x + w <= 256 && r->y + h <= 256);
    for (const Rect& o : live) {
      ASSERT_FALSE(r->x < o.x + o.w && o.x < r->x + w && r->y < o.y + o.h && o.y < r->y + h)
          << "step " << step;
    }
    live.push_back(*r);
  }
  EXPECT_EQ(page.placed(), static_cast<int>(live.size()));
  EXPECT_GT(refused, 0) << "the page filled up at times";
  EXPECT_GT(live.size(), 10u);
}

}  // namespace
