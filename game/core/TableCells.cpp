#include "game/core/TableCells.h"

#include <algorithm>
#include <string_view>

#include "engine/core/ContentError.h"
#include "game/core/CellText.h"

std::vector<TableCells::TargetGroup> TableCells::TargesList(const std::string& targetJson) {
  const auto fail = [&](const std::string& why) {
    return eng::ContentError("target cell " + CellText::Quoted(targetJson) + ": " + why);
  };
  std::vector<TargetGroup> groups;
  for (std::string_view groupText : CellText::Split(targetJson, '|')) {
    if (CellText::Trim(groupText).empty()) {
      throw fail("empty group " + std::to_string(groups.size()));
    }
    TargetGroup group;
    for (std::string_view entry : CellText::Split(groupText, ';')) {
      const auto numbers = CellText::Split(entry, ',');
      if (numbers.size() != 2) {
        throw fail("entry " + CellText::Quoted(entry) + " needs two numbers, kind and count");
      }
      std::int32_t kind = 0;
      std::int32_t count = 0;
      for (const auto& [text, out] :
           {std::pair{numbers[0], &kind}, std::pair{numbers[1], &count}}) {
        if (!CellText::ReadInt(text, *out)) {
          throw fail(CellText::Quoted(CellText::Trim(text)) + " is not an integer");
        }
      }
      if (count < 0) throw fail("entry " + CellText::Quoted(entry) + " has a negative count");
      if (CountOf(group, kind) >= 0) {
        throw fail("kind " + std::to_string(kind) + " appears twice in group " +
                   std::to_string(groups.size()));
      }
      group.emplace_back(kind, count);
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

std::int32_t TableCells::CountOf(const TargetGroup& group, std::int32_t kind) {
  for (const auto& [k, count] : group) {
    if (k == kind) return count;
  }
  return -1;
}

std::array<std::array<float, 4>, 2> TableCells::SpinRanges(const std::string& cell) {
  const auto fail = [&](const std::string& why) {
    return eng::ContentError("spinRateAndOritation cell " + CellText::Quoted(cell) + ": " + why);
  };
  const auto groups = CellText::Split(cell, '|');
  if (groups.size() != 2) {
    throw fail("expected two groups separated by \"|\", found " + std::to_string(groups.size()));
  }
  std::array<std::array<float, 4>, 2> out{};
  for (std::size_t g = 0; g < 2; ++g) {
    const auto numbers = CellText::Split(groups[g], ',');
    if (numbers.size() != 4) {
      throw fail("group " + std::to_string(g) + " " + CellText::Quoted(groups[g]) +
                 " needs four numbers, has " + std::to_string(numbers.size()));
    }
    for (std::size_t i = 0; i < 4; ++i) {
      if (!CellText::ReadFloat(numbers[i], out[g][i])) {
        throw fail(CellText::Quoted(CellText::Trim(numbers[i])) + " is not a number");
      }
    }
  }
  return out;
}

std::array<float, 4> TableCells::PowerRanges(const std::string& cell) {
  const auto fail = [&](const std::string& why) {
    return eng::ContentError("power cell " + CellText::Quoted(cell) + ": " + why);
  };
  const auto pairs = CellText::Split(cell, ';');
  if (pairs.size() != 2) throw fail("expected two pairs separated by \";\"");
  std::array<float, 4> out{};
  for (std::size_t p = 0; p < 2; ++p) {
    const auto numbers = CellText::Split(pairs[p], ',');
    if (numbers.size() != 2) {
      throw fail("pair " + CellText::Quoted(pairs[p]) + " needs two numbers");
    }
    for (std::size_t i = 0; i < 2; ++i) {
      if (!CellText::ReadFloat(numbers[i], out[p * 2 + i])) {
        throw fail(CellText::Quoted(CellText::Trim(numbers[i])) + " is not a number");
      }
    }
  }
  return out;
}

std::int32_t TableCells::HittedItemCount(const std::string& cell) {
  return static_cast<std::int32_t>(std::count(cell.begin(), cell.end(), ',')) + 1;
}

std::size_t TableCells::RowIndex(std::int32_t index, std::size_t rowCount) {
  if (rowCount == 0) throw eng::ContentError("the level table has no rows");
  if (index < 0) return 0;
  const auto i = static_cast<std::size_t>(index);
  if (i < rowCount) return i;
  const std::size_t loop = rowCount < LoopRows ? rowCount : LoopRows;
  const std::size_t first = rowCount - loop;
  return first + (i - first) % loop;
}
