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

// A double-gun row as the tables write one, for the cases to spoil one cell of.
DataClass::Specialstagetable doubleGunRow() {
  DataClass::Specialstagetable r;
  r.id = 2;
  r.type = 2;
  r.healthy = 30;
  r.guns = 2;
  r.hittedItem = "0,1,2";
  r.weaponCoefficient = 10;
  return r;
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
      // What the layouts and the draws would do with them, seen at load.
      {"13 targets on a ring of 12", [](Row& r) { r.target = "1,13"; }, {"13 targets", "12 slots"}},
      {"a million targets",
       [](Row& r) { r.target = "1,1000000"; },
       {"field \"target\"", "1000000"}},
      {"13 targets on the inner ring",
       [](Row& r) {
         r.position = 2;
         r.target = "1,4|1,1|1,7;2,6";
       },
       {"field \"target\"", "group 2", "inner ring"}},
      {"a crazy layout in a normal level",
       [](Row& r) { r.type = 2; },
       {"field \"type\"", "2 is no"}},
      {"a happy layout in a normal level",
       [](Row& r) { r.type = 3; },
       {"field \"type\"", "3 is no"}},
      {"position -1", [](Row& r) { r.position = -1; }, {"field \"position\"", "-1 is no layout"}},
      {"position 7", [](Row& r) { r.position = 7; }, {"field \"position\"", "7 is no layout"}},
      {"line -3", [](Row& r) { r.line = -3; }, {"field \"line\"", "-3"}},
      {"negative ID", [](Row& r) { r.ID = -4; }, {"field \"ID\"", "-4 is no row identifier"}},
      {"a box of two entries",
       [](Row& r) { r.box = "prop,1;gun,2"; },
       {"field \"box\"", "found 2"}},
      {"a box with no chance",
       [](Row& r) { r.box = "prop,0;gun,0;gun,0"; },
       {"field \"box\"", "no weight above 0"}},
      {"eight guns",
       [](Row& r) { r.gunRate = "a,1;b,1;c,1;d,1;e,1;f,1;g,1;h,1"; },
       {"field \"gunRate\"", "more than 7"}},
      {"no gun has a chance",
       [](Row& r) { r.gunRate = "a,0;b,0;c,0;d,0;e,0;f,0;g,0"; },
       {"field \"gunRate\"", "no weight above 0"}},
      {"negative gun chances",
       [](Row& r) { r.gunRate = "a,-1;b,-1;c,-1;d,-1;e,-1;f,-1;g,-1"; },
       {"field \"gunRate\"", "below 0"}},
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
      {"happy, a range from its most to its least",
       [](Row& r) {
         r.type = 0;
         r.target = "1,8";
         r.power = "6,3;8,12";
       },
       {"field \"power\"", "horizontal", "least is above the most"}},
      {"happy, no count of bottles",
       [](Row& r) {
         r.type = 0;
         r.target = "2,8";
         r.power = "3,6;8,12";
       },
       {"field \"target\"", "lacks kind 1"}},
      {"crazy, a kind of the five missing",
       [](Row& r) {
         r.type = 1;
         r.position = 0;
         r.target = "1,3;2,2;3,1;5,2";
       },
       {"field \"target\"", "lacks kind 4"}},
      {"crazy, a kind past the five",
       [](Row& r) {
         r.type = 1;
         r.position = 0;
         r.target = "1,3;2,2;3,1;4,0;5,2;7,1";
       },
       {"field \"target\"", "kind 7 is no target here"}},
      {"crazy, an inner ring missing a kind",
       [](Row& r) {
         r.type = 1;
         r.position = 2;
         r.target = "1,3;2,2;3,1;4,0;5,2|1,4";
       },
       {"field \"target\"", "group 1", "lacks kind 2"}},
      {"crazy, no target at all",
       [](Row& r) {
         r.type = 1;
         r.position = 0;
         r.target = "1,0;2,0;3,0;4,0;5,0";
       },
       {"field \"target\"", "no target"}},
      {"crazy, position 7",
       [](Row& r) {
         r.type = 1;
         r.position = 7;
         r.target = "1,3;2,2;3,1;4,0;5,2";
       },
       {"field \"position\"", "7 is no layout"}},
      {"double gun, a hit that heals",
       [](Row& r) {
         r = doubleGunRow();
         r.weaponCoefficient = -5;
       },
       {"field \"weaponCoefficient\"", "-5"}},
      {"double gun, a target that needs no hit",
       [](Row& r) {
         r = doubleGunRow();
         r.healthy = 0;
       },
       {"field \"healthy\"", "no hit"}},
      {"double gun, no list of kinds",
       [](Row& r) {
         r = doubleGunRow();
         r.hittedItem = "";
       },
       {"field \"hittedItem\"", "has 1 entries"}},
      {"double gun, twenty kinds",
       [](Row& r) {
         r = doubleGunRow();
         r.hittedItem = "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19";
       },
       {"field \"hittedItem\"", "has 20 entries"}},
      {"double gun, no gun",
       [](Row& r) {
         r = doubleGunRow();
         r.guns = 0;
       },
       {"field \"guns\"", "0 guns"}},
      {"double gun, 99 guns",
       [](Row& r) {
         r = doubleGunRow();
         r.guns = 99;
       },
       {"field \"guns\"", "99 guns"}},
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
  // The smallest and largest lists of double-gun kinds, and a crazy ring of one kind only.
  for (const char* items : {"0,1", "0,1,2,3,4,5,6,7"}) {
    DateManager ok = good;
    for (auto& r : ok.specialstables) {
      if (r.type == 2) r.hittedItem = items;
    }
    EXPECT_EQ(failureOf(ok), "") << items;
  }
  DateManager crazy = good;
  crazy.specialstables[1] = doubleGunRow();
  crazy.specialstables[1].type = 1;
  crazy.specialstables[1].target = "1,0;2,0;3,0;4,0;5,1";
  EXPECT_EQ(failureOf(crazy), "");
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
  // After the fifth level a special level is due: a table without one cannot go on.
  DateManager noSpecials = shippedTables();
  noSpecials.specialstables.clear();
  const std::string message = failureOf(noSpecials);
  EXPECT_NE(message.find("levels.json: the specialstables table has no rows"), std::string::npos)
      << message;
}

// Checks that need more than one row: identifiers and the stage row a special level takes its
// spin from.
TEST(TableCheck, RowsThatCannotBePlayedTogetherAreRefusedWithTheirPlace) {
  const DateManager good = shippedTables();
  const struct Case {
    const char* what;
    std::function<void(DateManager&)> edit;
    std::vector<std::string> fragments;
  } cases[] = {
      {"two stage rows of one ID",
       [](DateManager& t) { t.stagetables[3].ID = t.stagetables[1].ID; },
       {"stagetables row 4", "field \"ID\"", "also the identifier of row 2"}},
      {"two special rows of one id",
       [](DateManager& t) { t.specialstables[2].id = t.specialstables[0].id; },
       {"specialstables row 3", "field \"id\"", "also the identifier of row 1"}},
      {"a special row with no stage row for its spin",
       [](DateManager& t) { t.stagetables.resize(t.specialstables.size() - 1); },
       {"specialstables row " + std::to_string(good.specialstables.size()), "spin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DateManager bad = good;
    c.edit(bad);
    const std::string message = failureOf(bad);
    for (const auto& f : c.fragments) EXPECT_NE(message.find(f), std::string::npos) << message;
  }
}

// The game loads its tables through the same check: a file with a bad row never reaches play,
// nor one that leaves a field out (it would play as 0) or holds a number past 32 bits.
TEST(TableCheck, LoadingAFileChecksEveryRow) {
  registerGameTypes();
  const auto dir = testsupport::processTempPath("tablecheck_load");
  std::filesystem::create_directories(dir);
  const auto file = dir / "DateManager.json";
  std::ifstream in(std::filesystem::path(WHEELSHOT_GENERATED_ASSETS) /
                   (DateManager::ResourcePath + ".json"));
  const eng::Json shipped = eng::Json::parse(in);
  const struct Case {
    const char* what;
    std::function<void(eng::Json&)> edit;
    std::vector<std::string> fragments;
  } cases[] = {
      {"a type no level plays",
       [](eng::Json& j) { j["stagetables"][4]["type"] = 99; },
       {"stagetables row 5"}},
      {"a stage row without its box",
       [](eng::Json& j) { j["stagetables"][4].erase("box"); },
       {"stagetables row 5 (ID 5), field \"box\": missing"}},
      {"a special row without its type",
       [](eng::Json& j) { j["specialstables"][1].erase("type"); },
       {"specialstables row 2 (ID 2), field \"type\": missing"}},
      {"bullets past 32 bits",
       [](eng::Json& j) { j["stagetables"][0]["originalBullet"] = 2147483648u; },
       {"stagetables row 1", "field \"originalBullet\"", "2147483648 does not fit"}},
      {"bullets below 32 bits",
       [](eng::Json& j) { j["stagetables"][0]["getBullet"] = -2147483649ll; },
       {"field \"getBullet\"", "-2147483649 does not fit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Json json = shipped;
    c.edit(json);
    std::ofstream(file, std::ios::trunc) << json.dump();
    try {
      DateManager::LoadFile(file);
      ADD_FAILURE() << "loaded";
    } catch (const eng::ContentError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(file.string() + ": "), std::string::npos) << message;
      for (const auto& f : c.fragments) EXPECT_NE(message.find(f), std::string::npos) << message;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
