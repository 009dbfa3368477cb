#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Reflect.h"
#include "game/GameTypes.h"
#include "game/core/DateManager.h"
#include "game/core/TableCheck.h"
#include "tests/support/TempDir.h"

namespace {

DateManager shippedTables() {
  registerGameTypes();
  return DateManager::LoadFile(std::filesystem::path(WHEELSHOT_GENERATED_ASSETS) /
                               (DateManager::ResourcePath + ".json"));
}

std::string failureOf(const DateManager& tables) {
  try {
    TableCheck::Check(tables, "levels.json");
  } catch (const eng::ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(TableCheck, TheShippedTablesPass) {
  const DateManager tables = shippedTables();
  EXPECT_EQ(failureOf(tables), "");
}

// Each row a level cannot be played with is refused with the file, the row and the field.
TEST(TableCheck, ARowThatCannotBePlayedIsAContentErrorWithItsPlace) {
  using Row = DataClass::Stagetable;
  const struct Case {
    const char* what;
    std::function<void(Row&)> edit;
    std::vector<std::string> fragments;
  } cases[] = {
      {"unknown type", [](Row& r) { r.type = 99; }, {"field \"type\"", "99 is no level type"}},
      {"no target", [](Row& r) { r.target = "1,0"; }, {"field \"target\"", "no target"}},
      {"a boss row without its group",
       [](Row& r) {
         r.type = 1;
         r.target = "1,3";
       },
       {"field \"target\"", "no group 1"}},
      {"inner ring of zero and outer of zero",
       [](Row& r) {
         r.position = 2;
         r.target = "1,0|1,2|1,0";
       },
       {"field \"target\"", "no target"}},
      {"kind with no template", [](Row& r) { r.target = "9,3"; }, {"kind 9 is no target"}},
      {"unreadable target", [](Row& r) { r.target = "1;x"; }, {"field \"target\"", "target cell"}},
      {"period of 0",
       [](Row& r) { r.spinRateAndOritation = "0.3,0.5,0,0|-0.3,-0.6,2.4,3.6"; },
       {"field \"spinRateAndOritation\"", "outer wheel's period"}},
      {"inner period backwards",
       [](Row& r) { r.spinRateAndOritation = "0.3,0.5,3,4|-0.3,-0.6,3.6,2.4"; },
       {"field \"spinRateAndOritation\"", "inner wheel's period"}},
      {"unreadable spin", [](Row& r) { r.spinRateAndOritation = "fast"; }, {"two groups"}},
      {"bullets past the bound", [](Row& r) { r.getBullet = 2147483647; }, {"field \"getBullet\""}},
      {"negative bullets", [](Row& r) { r.getBullet = -50; }, {"field \"getBullet\"", "-50"}},
      {"negative start bullets",
       [](Row& r) { r.originalBullet = -50; },
       {"field \"originalBullet\"", "-50"}},
  };
  const DateManager good = shippedTables();
  ASSERT_GE(good.stagetables.size(), 3u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DateManager bad = good;
    Row& row = bad.stagetables[2];
    row.type = 0;
    row.position = 0;
    c.edit(row);
    const std::string message = failureOf(bad);
    EXPECT_NE(message.find("levels.json: stagetables row 3 (ID " + std::to_string(row.ID) + ")"),
              std::string::npos)
        << message;
    for (const auto& f : c.fragments) EXPECT_NE(message.find(f), std::string::npos) << message;
  }
}

// A special row's own cells: the happy throw's impulses and the double-gun target's divisor.
TEST(TableCheck, ASpecialRowItsKindCannotPlayIsAContentErrorWithItsCell) {
  using Row = DataClass::Specialstagetable;
  const struct Case {
    const char* what;
    std::function<void(Row&)> edit;
    std::vector<std::string> fragments;
  } cases[] = {
      {"double gun, weaponCoefficient 0",
       [](Row& r) {
         r.type = 2;
         r.healthy = 30;
         r.weaponCoefficient = 0;
       },
       {"field \"weaponCoefficient\"", "0 would divide"}},
      {"happy, one pair of impulses",
       [](Row& r) {
         r.type = 0;
         r.target = "1,8";
         r.power = "3,6";
       },
       {"field \"power\"", "two pairs"}},
      {"happy, a word for an impulse",
       [](Row& r) {
         r.type = 0;
         r.target = "1,8";
         r.power = "3,6;high,12";
       },
       {"field \"power\"", "\"high\" is not a number"}},
  };
  const DateManager good = shippedTables();
  ASSERT_GE(good.specialstables.size(), 3u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DateManager bad = good;
    Row& row = bad.specialstables[1];
    c.edit(row);
    const std::string message = failureOf(bad);
    EXPECT_NE(message.find("levels.json: specialstables row 2"), std::string::npos) << message;
    for (const auto& f : c.fragments) EXPECT_NE(message.find(f), std::string::npos) << message;
  }
  // A weaponCoefficient of 0 is no fault where the kind does not read it.
  DateManager happy = good;
  happy.specialstables[1].type = 0;
  happy.specialstables[1].target = "1,8";
  happy.specialstables[1].power = "3,6;8,12";
  happy.specialstables[1].weaponCoefficient = 0;
  EXPECT_EQ(failureOf(happy), "");
}

TEST(TableCheck, UnlimitedBulletsAndTheBoundsAreAccepted) {
  DateManager tables = shippedTables();
  tables.stagetables[0].originalBullet = TableCheck::UnlimitedBullets;
  tables.stagetables[0].getBullet = 0;
  tables.stagetables[1].originalBullet = TableCheck::MaxBullets;
  tables.stagetables[1].getBullet = TableCheck::MaxBullets;
  EXPECT_EQ(failureOf(tables), "");
}

TEST(TableCheck, AnEmptyLevelTableAndAnUnknownSpecialTypeAreRefused) {
  DateManager tables = shippedTables();
  tables.specialstables.at(0).type = 7;
  EXPECT_NE(failureOf(tables).find("specialstables row 1"), std::string::npos);
  tables.stagetables.clear();
  EXPECT_NE(failureOf(tables).find("no level to play"), std::string::npos);
}

// The game loads its tables through the same check: a file with a bad row never reaches play.
TEST(TableCheck, LoadingAFileChecksEveryRow) {
  registerGameTypes();
  const auto dir = testsupport::processTempPath("tablecheck_load");
  std::filesystem::create_directories(dir);
  const auto file = dir / "DateManager.json";
  std::ifstream in(std::filesystem::path(WHEELSHOT_GENERATED_ASSETS) /
                   (DateManager::ResourcePath + ".json"));
  eng::Json json = eng::Json::parse(in);
  json["stagetables"][4]["type"] = 99;
  std::ofstream(file) << json.dump();
  try {
    DateManager::LoadFile(file);
    ADD_FAILURE() << "a type 99 row was loaded";
  } catch (const eng::ContentError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(file.string() + ": stagetables row 5"), std::string::npos) << message;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
