#pragma once

#include <array>
#include <string>
#include <string_view>

// The weight lists of the level table: entries split by ";", each entry "label,weight", where
// only the weight is read. The game and the table import read them through here, so a list the
// import lets through is one the game can draw from.
class WeightList {
 public:
  // The three weights of a `box` cell (a prop, a gun, a gun). Fewer than three entries, an
  // entry without ",", or a weight that is not a number is a content error naming what is
  // wrong; entries after the third are not read.
  static std::array<float, 3> Box(std::string_view text);
};
