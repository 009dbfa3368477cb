#include "game/core/TableCheck.h"

#include <string>

#include "engine/core/ContentError.h"
#include "game/core/DateManager.h"
#include "game/wheel/Roulette.h"

namespace {

// The level types Roulette::initLevelType plays and the special kinds initSpactiLevel plays.
constexpr std::int32_t kLastStageType = 3;
constexpr std::int32_t kLastSpecialType = 2;
// Target kinds with a template (Roulette::SwitchBottle).
constexpr std::int32_t kFirstKind = 1;
constexpr std::int32_t kLastKind = 7;

struct Place {
  const std::string& origin;
  const char* table;
  std::size_t row;
  std::int32_t id;

  [[noreturn]] void fail(const char* field, const std::string& why) const {
    throw eng::ContentError(origin + ": " + table + " row " + std::to_string(row + 1) + " (ID " +
                            std::to_string(id) + "), field \"" + field + "\": " + why);
  }
};

template <class F>
auto parsed(const Place& at, const char* field, F&& parse) {
  try {
    return parse();
  } catch (const eng::ContentError& e) {
    at.fail(field, e.what());
  }
}

void checkTargets(const Place& at, const DataClass::Stagetable& row) {
  const auto groups = parsed(at, "target", [&] { return Roulette::TargesList(row.target); });
  for (const auto& group : groups) {
    for (const auto& [kind, count] : group) {
      if (kind < kFirstKind || kind > kLastKind) {
        at.fail("target", "kind " + std::to_string(kind) + " is no target (kinds go from " +
                              std::to_string(kFirstKind) + " to " + std::to_string(kLastKind) +
                              ")");
      }
    }
  }
  // A normal level fills its rings from groups 0 and 2, a boss level from 1 and 3; the inner
  // ring only when the level has one.
  const std::size_t outer = row.type == 1 ? 1 : 0;
  const bool twoRings = row.position == 2;
  std::int64_t targets = 0;
  for (std::size_t g : {outer, outer + 2}) {
    if (g != outer && !twoRings) continue;
    if (row.type <= 1 && g >= groups.size()) {
      at.fail("target", "no group " + std::to_string(g) + " for this level's " +
                            (g == outer ? "outer" : "inner") + " ring in \"" + row.target + "\"");
    }
    if (g < groups.size()) {
      for (const auto& entry : groups[g]) targets += entry.second;
    }
  }
  if (row.type <= 1 && targets == 0) {
    at.fail("target", "\"" + row.target + "\" puts no target on the wheel: the level never ends");
  }
}

void checkSpin(const Place& at, const DataClass::Stagetable& row) {
  const auto ranges = parsed(at, "spinRateAndOritation",
                             [&] { return Roulette::SpinRanges(row.spinRateAndOritation); });
  for (std::size_t wheel = 0; wheel < ranges.size(); ++wheel) {
    const float minTime = ranges[wheel][2], maxTime = ranges[wheel][3];
    if (!(minTime > 0.0f) || !(maxTime >= minTime)) {
      at.fail("spinRateAndOritation",
              std::string(wheel == 0 ? "outer" : "inner") + " wheel's period " +
                  std::to_string(minTime) + " to " + std::to_string(maxTime) +
                  " seconds: a period must be above 0 and the longest no shorter than the "
                  "shortest (the wheel would never turn)");
    }
  }
}

void checkBullets(const Place& at, const DataClass::Stagetable& row) {
  const auto range = "from 0 to " + std::to_string(TableCheck::MaxBullets);
  if (row.originalBullet != TableCheck::UnlimitedBullets &&
      (row.originalBullet < 0 || row.originalBullet > TableCheck::MaxBullets)) {
    at.fail("originalBullet", std::to_string(row.originalBullet) + " is no bullet count (" + range +
                                  ", or " + std::to_string(TableCheck::UnlimitedBullets) +
                                  " for bullets that never run out)");
  }
  if (row.getBullet < 0 || row.getBullet > TableCheck::MaxBullets) {
    at.fail("getBullet", std::to_string(row.getBullet) + " is no bullet count (" + range + ")");
  }
}

}  // namespace

void TableCheck::Check(const DateManager& tables, const std::string& origin) {
  if (tables.stagetables.empty()) {
    throw eng::ContentError(origin + ": the stagetables table has no rows: no level to play");
  }
  for (std::size_t i = 0; i < tables.stagetables.size(); ++i) {
    const DataClass::Stagetable& row = tables.stagetables[i];
    const Place at{origin, "stagetables", i, row.ID};
    if (row.type < 0 || row.type > kLastStageType) {
      at.fail("type", std::to_string(row.type) + " is no level type (0 normal, 1 boss, 2 crazy, " +
                          "3 happy)");
    }
    checkTargets(at, row);
    checkSpin(at, row);
    checkBullets(at, row);
  }
  for (std::size_t i = 0; i < tables.specialstables.size(); ++i) {
    const DataClass::Specialstagetable& row = tables.specialstables[i];
    const Place at{origin, "specialstables", i, row.id};
    if (row.type < 0 || row.type > kLastSpecialType) {
      at.fail("type", std::to_string(row.type) +
                          " is no special level type (0 happy, 1 crazy, 2 double gun)");
    }
    // A double-gun level puts no targets on the wheel; the others read theirs from the cell.
    if (row.type != 2) parsed(at, "target", [&] { return Roulette::TargesList(row.target); });
    try {
      row.CheckCells();
    } catch (const DataClass::Specialstagetable::CellError& e) {
      at.fail(e.field.c_str(), e.what());
    }
  }
}
