#pragma once

#include <cstdint>
#include <string>

class DateManager;

// Every row of the level tables checked as the tables load (and as the spreadsheets are
// imported) against what play will do with it, so a table that cannot be played stops the game
// at start-up instead of a level that never ends: an unknown level type, a ring with no target
// or more targets than slots, a wheel whose turns never end or never start, bullet counts no
// level hands out, weights no draw can be made from, a special level whose kind cannot run.
// The cells are read through the parsers play reads them with (TableCells, WeightList).
// Throws eng::ContentError naming the file, the table, the row, its ID and the field.
class TableCheck {
 public:
  // The most bullets a level hands out; the tables use up to a few dozen.
  static constexpr std::int32_t MaxBullets = 999;
  // What "originalBullet" holds for a level whose bullets never run out.
  static constexpr std::int32_t UnlimitedBullets = -1;
  // Slots on each ring of a normal or boss level.
  static constexpr std::int32_t RingSlots = 12;

  static void Check(const DateManager& tables, const std::string& origin);
  // The same, where the two tables come from files of their own (the spreadsheets).
  static void Check(const DateManager& tables, const std::string& stageOrigin,
                    const std::string& specialOrigin);
};
