#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

// The weight lists of the level table: entries split by ";", each entry split at ",", where
// only the second part, the weight, is read and the first is a label. The game and the table
// check read them through here, so a list the check lets through is one the game can draw from.
class WeightList {
 public:
  // The three weights of a `box` cell (a prop, a gun, a gun). Fewer than three entries, an
  // entry without ",", or a weight that is not a number is a content error naming what is
  // wrong; entries after the third are not read.
  static std::array<float, 3> Box(std::string_view text);
  // The weights of a `gunRate` cell, one per gun of the offer (DataClass::Stagetable::GunCount), as
  // written (percentages); fewer than seven entries leave the rest at 0. More than seven entries,
  // an entry without "," or a weight that is not a number is a content error.
  static std::vector<float> GunRates(std::string_view text);
  // Why a draw from `weights` would not be the weighted draw the table means (a negative
  // weight, or none above 0, which always draws the last entry), or empty when it is one.
  static const char* Undrawable(const float* weights, std::size_t count);
};
