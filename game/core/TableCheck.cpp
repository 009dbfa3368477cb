#include "game/core/TableCheck.h"

#include <map>
#include <string>

#include "engine/core/ContentError.h"
#include "game/core/BonusKind.h"
#include "game/core/DateManager.h"
#include "game/core/TableCells.h"

namespace {

// The level types a stage row plays (Roulette::initLevelType): 0 normal, 1 boss. Types 2 and 3
// lay out a crazy or happy wheel, but only a special level runs their rules and ends them.
constexpr std::int32_t kLastStageType = 1;
// Target kinds with a template (Roulette::SwitchBottle).
constexpr std::int32_t kFirstKind = 1;
constexpr std::int32_t kLastKind = 7;
// A crazy ring spaces kinds 1 to 5 evenly; any other kind would land on a slot already taken.
constexpr std::int32_t kLastCrazyKind = 5;
// Double-gun target kinds with a template (Roulette::SwitchDoubleTag): 0 to 7. A list of L
// entries brings kinds 1 to L - 1 in turn, and one entry counts on past the last template.
constexpr std::int32_t kFewestHittedItems = 2;
constexpr std::int32_t kMostHittedItems = 8;
// The double-gun level makes a pair of guns, whatever the row says.
constexpr std::int32_t kDoubleGuns = 2;
// Layout variants: 2 fills the inner ring too, the others the outer ring alone.
constexpr std::int32_t kLastPosition = 2;

struct Place {
  const std::string& origin;
  const char* table;
  std::size_t row;
  std::int32_t id;

  std::string name() const {
    return origin + ": " + table + " row " + std::to_string(row + 1) + " (ID " +
           std::to_string(id) + ")";
  }
  [[noreturn]] void fail(const std::string& field, const std::string& why) const {
    throw eng::ContentError(name() + ", field \"" + field + "\": " + why);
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

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

void checkPosition(const Place& at, std::int32_t position) {
  if (position < 0 || position > kLastPosition) {
    at.fail("position",
            std::to_string(position) + " is no layout (0 or 1 the outer ring, 2 both rings)");
  }
}

void checkKinds(const Place& at, const TableCells::TargetGroup& group, std::size_t g,
                std::int32_t last) {
  for (const auto& [kind, count] : group) {
    if (kind < kFirstKind || kind > last) {
      at.fail("target", "kind " + std::to_string(kind) + " is no target here (kinds go from " +
                            std::to_string(kFirstKind) + " to " + std::to_string(last) +
                            "), in group " + std::to_string(g));
    }
  }
}

std::int64_t total(const TableCells::TargetGroup& group) {
  std::int64_t n = 0;
  for (const auto& entry : group) n += entry.second;
  return n;
}

void checkStageTargets(const Place& at, const DataClass::Stagetable& row) {
  const auto groups = parsed(at, "target", [&] { return TableCells::TargesList(row.target); });
  for (std::size_t g = 0; g < groups.size(); ++g) checkKinds(at, groups[g], g, kLastKind);
  // A normal level fills its rings from groups 0 and 2, a boss level from 1 and 3; the inner
  // ring only when the level has one.
  const std::size_t outer = row.type == 1 ? 1 : 0;
  std::int64_t targets = 0;
  for (std::size_t g : {outer, outer + 2}) {
    if (g != outer && row.position != 2) continue;
    const char* ring = g == outer ? "outer" : "inner";
    if (g >= groups.size()) {
      at.fail("target", "no group " + std::to_string(g) + " for this level's " + ring +
                            " ring in " + quoted(row.target));
    }
    const std::int64_t onRing = total(groups[g]);
    if (onRing > TableCheck::RingSlots) {
      at.fail("target", "group " + std::to_string(g) + " of " + quoted(row.target) + " puts " +
                            std::to_string(onRing) + " targets on the " + ring +
                            " ring, which has " + std::to_string(TableCheck::RingSlots) + " slots");
    }
    targets += onRing;
  }
  if (targets == 0) {
    at.fail("target", quoted(row.target) + " puts no target on the wheel: the level never ends");
  }
}

void checkSpin(const Place& at, const std::string& cell) {
  const auto ranges =
      parsed(at, "spinRateAndOritation", [&] { return TableCells::SpinRanges(cell); });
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

template <class Row>
void checkCells(const Place& at, const Row& row) {
  try {
    row.CheckCells();
  } catch (const typename Row::CellError& e) {
    at.fail(e.field, e.what());
  }
}

void checkId(const Place& at, std::map<std::int32_t, std::size_t>& seen, const char* field) {
  if (at.id < 0) at.fail(field, std::to_string(at.id) + " is no row identifier (0 or more)");
  const auto [it, fresh] = seen.emplace(at.id, at.row);
  if (!fresh) {
    at.fail(field, std::to_string(at.id) + " is also the identifier of row " +
                       std::to_string(it->second + 1));
  }
}

void checkStageRow(const Place& at, const DataClass::Stagetable& row) {
  if (row.type < 0 || row.type > kLastStageType) {
    at.fail("type", std::to_string(row.type) +
                        " is no level type a normal level plays (0 normal, 1 boss; crazy and "
                        "happy levels are rows of specialstables)");
  }
  checkPosition(at, row.position);
  checkStageTargets(at, row);
  checkSpin(at, row.spinRateAndOritation);
  checkBullets(at, row);
  if (row.line != 0 && row.line != 1) {
    at.fail("line", std::to_string(row.line) +
                        " is neither 0 (the gun's own laser sight) nor 1 "
                        "(the sight hidden)");
  }
  checkCells(at, row);
}

void checkCrazyRing(const Place& at, const DataClass::Specialstagetable& row,
                    const std::vector<TableCells::TargetGroup>& groups, std::size_t g) {
  if (g >= groups.size()) {
    at.fail("target", "no group " + std::to_string(g) + " for this level's " +
                          (g == 0 ? "outer" : "inner") + " ring in " + quoted(row.target));
  }
  checkKinds(at, groups[g], g, kLastCrazyKind);
  for (std::int32_t kind = kFirstKind; kind <= kLastCrazyKind; ++kind) {
    if (TableCells::CountOf(groups[g], kind) < 0) {
      at.fail("target", "group " + std::to_string(g) + " of " + quoted(row.target) +
                            " lacks kind " + std::to_string(kind) +
                            " (a crazy ring lists kinds 1 to 5, a count may be 0)");
    }
  }
}

void checkSpecialRow(const Place& at, const DataClass::Specialstagetable& row) {
  if (!IsSpecialKind(row.type)) {
    at.fail("type", std::to_string(row.type) +
                        " is no special level type (0 happy, 1 crazy, 2 double gun)");
  }
  checkCells(at, row);
  const SpecialKind kind = SpecialKindOf(row.type);
  if (kind == SpecialKind::Happy) {
    const auto groups = parsed(at, "target", [&] { return TableCells::TargesList(row.target); });
    if (TableCells::CountOf(groups[0], 1) < 0) {
      at.fail("target",
              "group 0 of " + quoted(row.target) + " lacks kind 1, the number of thrown bottles");
    }
  } else if (kind == SpecialKind::Crazy) {
    checkPosition(at, row.position);
    const auto groups = parsed(at, "target", [&] { return TableCells::TargesList(row.target); });
    checkCrazyRing(at, row, groups, 0);
    std::int64_t targets = total(groups[0]);
    if (row.position == 2) {
      checkCrazyRing(at, row, groups, 1);
      targets += total(groups[1]);
    }
    if (targets == 0) {
      at.fail("target", quoted(row.target) + " puts no target on the wheel");
    }
  } else {
    if (row.weaponCoefficient < 1) {
      at.fail("weaponCoefficient",
              std::to_string(row.weaponCoefficient) + " is no damage a hit can take (1 or more)");
    }
    if (row.healthy / row.weaponCoefficient < 1) {
      at.fail("healthy", std::to_string(row.healthy) + " is less than one hit of " +
                             std::to_string(row.weaponCoefficient) +
                             ": the target would need no hit");
    }
    const std::int32_t items = TableCells::HittedItemCount(row.hittedItem);
    if (items < kFewestHittedItems || items > kMostHittedItems) {
      at.fail("hittedItem", quoted(row.hittedItem) + " has " + std::to_string(items) +
                                " entries; the targets come in the order of " +
                                std::to_string(kFewestHittedItems) + " to " +
                                std::to_string(kMostHittedItems) +
                                " entries (one kind fewer than entries, kinds 1 to 7)");
    }
    if (row.guns != kDoubleGuns) {
      at.fail("guns", std::to_string(row.guns) + " guns: a double-gun level has " +
                          std::to_string(kDoubleGuns));
    }
  }
}

}  // namespace

void TableCheck::Check(const DateManager& tables, const std::string& origin) {
  Check(tables, origin, origin);
}

void TableCheck::Check(const DateManager& tables, const std::string& stageOrigin,
                       const std::string& specialOrigin) {
  if (tables.stagetables.empty()) {
    throw eng::ContentError(stageOrigin + ": the stagetables table has no rows: no level to play");
  }
  if (tables.specialstables.empty()) {
    throw eng::ContentError(specialOrigin +
                            ": the specialstables table has no rows: every fifth level is "
                            "followed by a special level");
  }
  std::map<std::int32_t, std::size_t> ids;
  for (std::size_t i = 0; i < tables.stagetables.size(); ++i) {
    const DataClass::Stagetable& row = tables.stagetables[i];
    const Place at{stageOrigin, "stagetables", i, row.ID};
    checkId(at, ids, "ID");
    checkStageRow(at, row);
  }
  ids.clear();
  for (std::size_t i = 0; i < tables.specialstables.size(); ++i) {
    const DataClass::Specialstagetable& row = tables.specialstables[i];
    const Place at{specialOrigin, "specialstables", i, row.id};
    checkId(at, ids, "id");
    checkSpecialRow(at, row);
    // A special level turns its wheels as the stage row of the same index says.
    if (i >= tables.stagetables.size()) {
      throw eng::ContentError(at.name() +
                              ": a special level takes its wheels' spin from the "
                              "stagetables row of its own index, and stagetables has " +
                              std::to_string(tables.stagetables.size()) + " rows");
    }
  }
}
