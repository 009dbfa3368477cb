#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The level tables' cells that hold lists, read the one way both the table check and play read
// them, and the mapping of a level number onto a table row. Every reader throws
// eng::ContentError naming the cell and what is wrong with it.
class TableCells {
 public:
  // One group of a `target` cell: (kind, count) in the order the cell lists them.
  using TargetGroup = std::vector<std::pair<std::int32_t, std::int32_t>>;

  // Play past the last row of a table goes round the table's last rows again.
  static constexpr std::size_t LoopRows = 20;

  // "kind,count;kind,count|...": every group well formed, a kind at most once per group, no
  // negative count.
  static std::vector<TargetGroup> TargesList(const std::string& targetJson);
  // The count of `kind` in `group`, or -1 when the group does not list it.
  static std::int32_t CountOf(const TargetGroup& group, std::int32_t kind);
  // "min,max,minTime,maxTime|min,max,minTime,maxTime": the outer wheel's speed and period
  // ranges, then the inner's.
  static std::array<std::array<float, 4>, 2> SpinRanges(const std::string& cell);
  // "xmin,xmax;ymin,ymax": the throw impulse ranges of a `power` cell.
  static std::array<float, 4> PowerRanges(const std::string& cell);
  // The number of entries of a `hittedItem` cell; the entries themselves are not read.
  static std::int32_t HittedItemCount(const std::string& cell);

  // The one place a level index becomes a row index. Indices past the last row go round the
  // last `LoopRows` rows (all rows of a shorter table) while the level number keeps growing;
  // a negative index reads the first row. Throws eng::ContentError for an empty table.
  static std::size_t RowIndex(std::int32_t index, std::size_t rowCount);
};
