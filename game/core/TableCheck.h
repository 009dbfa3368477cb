#pragma once

#include <cstdint>
#include <string>

class DateManager;

// Every row of the level tables checked as the tables load, so a table that cannot be played
// stops the game at start-up instead of a level that never ends: an unknown level type, a level
// with no target to shoot, a wheel whose turns never end or never start, bullet counts no level
// hands out. Throws eng::ContentError naming `origin`, the table, the row and the field.
class TableCheck {
 public:
  // The most bullets a level hands out; the tables use up to a few dozen.
  static constexpr std::int32_t MaxBullets = 999;
  // What "originalBullet" holds for a level whose bullets never run out.
  static constexpr std::int32_t UnlimitedBullets = -1;

  static void Check(const DateManager& tables, const std::string& origin);
};
