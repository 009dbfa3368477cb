#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/LogCapture.h"
#include "game/GameTypes.h"
#include "game/core/DateManager.h"
#include "game/core/ExcelConfig.h"
#include "game/core/ExcelTool.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

fs::path fixture(const std::string& name) {
  return fs::path(TEST_FIXTURES) / name;
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ExcelImport : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    dir_ = testsupport::processTempPath(
        "excel_import_" +
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "in");
    out_ = dir_ / "out" / "DateManager.json";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // An input folder holding the two given files under the names the import looks for.
  fs::path inputs(const std::string& stage, const std::string& special) {
    fs::path in = dir_ / "in";
    fs::copy_file(fixture(stage), in / ExcelTool::StagetableFile,
                  fs::copy_options::overwrite_existing);
    fs::copy_file(fixture(special), in / ExcelTool::SpecialstagetableFile,
                  fs::copy_options::overwrite_existing);
    return in;
  }

  fs::path dir_;
  fs::path out_;
  eng::LogCapture log_;  // the importer logs every cell; keep that out of the test output
};

TEST_F(ExcelImport, RowsBelowTheHeadersFillTheFieldsByPosition) {
  auto rows = ExcelTool::CreateItemArrayWithExcel<DataClass::Stagetable>(
      fixture("stage_good.xlsx").string());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].ID, 1);
  EXPECT_EQ(rows[0].name, "first");
  EXPECT_EQ(rows[0].spinRateAndOritation, "1,2,1.5,3|-2,-1,2,4");
  EXPECT_EQ(rows[0].target, "1,4;2,2");
  EXPECT_EQ(rows[0].getBullet, 8);
  EXPECT_EQ(rows[0].gunRate, "a,50;b,50");
  EXPECT_EQ(rows[1].type, 1);
  EXPECT_EQ(rows[1].position, 2);
  EXPECT_EQ(rows[1].originalBullet, -1);
  EXPECT_EQ(rows[1].line, 1);

  auto specials = ExcelTool::CreateItemArrayWithExcel<DataClass::Specialstagetable>(
      fixture("bonus_good.xlsx").string());
  ASSERT_EQ(specials.size(), 2u);
  EXPECT_EQ(specials[0].target, "1,10");
  EXPECT_EQ(specials[0].power, "3,6;8,12");
  EXPECT_EQ(specials[0].hittedItem, "");  // an empty text cell
  EXPECT_EQ(specials[1].healthy, 30);
  EXPECT_EQ(specials[1].hittedItem, "0,1,2");
  EXPECT_EQ(specials[1].weaponCoefficient, 10);
  EXPECT_TRUE(log_.contains("F4 1,4;2,2"));
}

TEST_F(ExcelImport, WritesBothTablesWithFieldsInDeclaredOrder) {
  ExcelTool::ImportTables(inputs("stage_good.xlsx", "bonus_good.xlsx"), out_);
  const std::string text = slurp(out_);
  auto json = nlohmann::ordered_json::parse(text);
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json.begin().key(), "stagetables");
  ASSERT_EQ(json["stagetables"].size(), 2u);
  std::vector<std::string> keys;
  for (auto it = json["stagetables"][0].begin(); it != json["stagetables"][0].end(); ++it) {
    keys.push_back(it.key());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"ID", "name", "type", "position",
                                            "spinRateAndOritation", "target", "originalBullet",
                                            "getBullet", "box", "line", "gunRate"}));
  EXPECT_EQ(json["specialstables"][1]["hittedItem"], "0,1,2");

  // What the game loads is what was imported.
  DateManager date = DateManager::LoadFile(out_);
  ASSERT_EQ(date.specialstables.size(), 2u);
  EXPECT_EQ(date.stagetables[1].target, "1,1|3,5|1,3|2,2;4,1");
  EXPECT_EQ(date.stagetables[1].type, 1);  // "type" is a key the engine's own reader skips
  EXPECT_EQ(date.specialstables[1].type, 2);
  EXPECT_EQ(date.specialstables[1].healthy, 30);
  EXPECT_FALSE(fs::exists(out_.string() + ".tmp"));
  for (const auto& entry : fs::directory_iterator(out_.parent_path())) {
    EXPECT_EQ(entry.path().filename(), "DateManager.json");
  }
}

// Each bad input fails with a message naming the file, the sheet, the cell and its text, and
// the asset written earlier survives untouched.
TEST_F(ExcelImport, BadInputIsAClearErrorAndLeavesTheAssetAsItWas) {
  struct Case {
    const char* stage;
    const char* special;
    std::vector<std::string> fragments;
  } cases[] = {
      {"bad_text_in_number.xlsx",
       "bonus_good.xlsx",
       {"Stagetable.xlsx, sheet \"Stagetable\", cell C5 (field \"type\")",
        "expected a whole number, found the text \"boss\""}},
      {"bad_not_whole.xlsx",
       "bonus_good.xlsx",
       {"Stagetable.xlsx, sheet \"Stagetable\", cell H4 (field \"getBullet\")",
        "7.5 is not a whole number"}},
      {"bad_number_in_text.xlsx",
       "bonus_good.xlsx",
       {"cell F4 (field \"target\")", "expected a text, found the number 12"}},
      // A spreadsheet's TRUE or FALSE is no number, though the file stores it as 1 or 0.
      {"bad_boolean.xlsx",
       "bonus_good.xlsx",
       {"Stagetable.xlsx, sheet \"Stagetable\", cell J4 (field \"line\")",
        "expected a whole number, found the boolean FALSE"}},
      {"bad_two_rows.xlsx",
       "bonus_good.xlsx",
       {"Stagetable.xlsx, sheet \"Stagetable\"", "has 2 row(s)", "3 header rows"}},
      {"stage_three_rows.xlsx",
       "bonus_good.xlsx",
       {"Stagetable.xlsx, sheet \"Stagetable\"", "no rows after its 3 header rows"}},
      {"stage_good.xlsx", "bad_truncated.xlsx", {"Specialstagetable.xlsx", "not a zip archive"}},
      {"bad_not_zip.xlsx", "bonus_good.xlsx", {"Stagetable.xlsx", "not a zip archive"}},
      {"bad_missing_sheet.xlsx",
       "bonus_good.xlsx",
       {"Stagetable.xlsx, sheet \"Stagetable\"", "\"xl/worksheets/sheet1.xml\" is missing"}},
      // The gun offer's weights are checked at import, not at the draw.
      {"bad_gunrate_eight.xlsx",
       "bonus_good.xlsx",
       {"Stagetable.xlsx, sheet \"Stagetable\", cell K4 (field \"gunRate\")",
        "\"a,1;b,1;c,1;d,1;e,1;f,1;g,1;h,1\" has more than 7 entries"}},
      {"bad_gunrate_no_comma.xlsx",
       "bonus_good.xlsx",
       {"cell K4 (field \"gunRate\")", "entry 2 \"b50\" has no \",\""}},
      {"bad_gunrate_not_number.xlsx",
       "bonus_good.xlsx",
       {"cell K4 (field \"gunRate\")", "entry 2 \"b,lots\" has no weight"}},
      // So are the gift's.
      {"bad_box_two.xlsx",
       "bonus_good.xlsx",
       {"Stagetable.xlsx, sheet \"Stagetable\", cell I4 (field \"box\")",
        "needs three entries (prop, gun, gun), found 2"}},
      {"bad_box_no_comma.xlsx",
       "bonus_good.xlsx",
       {"cell I4 (field \"box\")", "entry 2 \"gun1\" has no \",\""}},
      // A special row's cells its kind reads in play: the happy throw, the double-gun divisor.
      {"stage_good.xlsx",
       "bad_bonus_power.xlsx",
       {"Specialstagetable.xlsx, sheet \"Specialstagetable\", cell E4 (field \"power\")",
        "\"high\" is not a number"}},
      {"stage_good.xlsx",
       "bad_bonus_coefficient.xlsx",
       {"Specialstagetable.xlsx, sheet \"Specialstagetable\", cell I5 (field "
        "\"weaponCoefficient\")",
        "0 would divide"}},
  };
  fs::create_directories(out_.parent_path());
  const std::string before = "{\"stagetables\": [], \"specialstables\": [], \"mark\": 1}\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + " + " + c.special);
    std::ofstream(out_, std::ios::binary | std::ios::trunc) << before;
    std::string message = "no error";
    try {
      ExcelTool::ImportTables(inputs(c.stage, c.special), out_);
    } catch (const std::exception& e) {
      message = e.what();
    }
    for (const auto& f : c.fragments) EXPECT_NE(message.find(f), std::string::npos) << message;
    EXPECT_EQ(slurp(out_), before);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(out_.parent_path())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 1u) << "a temporary file was left behind";
  }
}

TEST_F(ExcelImport, TheCommandExitsNonZeroOnBadInputAndKeepsTheOldAsset) {
  // Tests run in the build folder, beside bin/.
  const fs::path tool = fs::current_path() / "bin" / "excel_tool";
  ASSERT_TRUE(fs::exists(tool)) << tool;
  fs::create_directories(out_.parent_path());
  std::ofstream(out_) << "old";
  const std::string bad = tool.string() + " " +
                          inputs("bad_not_whole.xlsx", "bonus_good.xlsx").string() + " " +
                          out_.string() + " 2>" + (dir_ / "err").string();
  int status = std::system(bad.c_str());
  EXPECT_NE(status, 0);
  EXPECT_EQ(slurp(out_), "old");
  EXPECT_NE(slurp(dir_ / "err").find("cell H4"), std::string::npos) << slurp(dir_ / "err");

  const std::string good = tool.string() + " " +
                           inputs("stage_good.xlsx", "bonus_good.xlsx").string() + " " +
                           out_.string();
  EXPECT_EQ(std::system(good.c_str()), 0);
  EXPECT_EQ(DateManager::LoadFile(out_).stagetables.size(), 2u);
}

// ---- the committed level design ----

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (ch == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  out.push_back(cur);
  return out;
}

bool isInt(const std::string& s) {
  std::size_t pos = 0;
  try {
    std::stoi(s, &pos);
  } catch (...) {
    return false;
  }
  return pos == s.size();
}

bool isNumber(const std::string& s) {
  std::size_t pos = 0;
  try {
    std::stod(s, &pos);
  } catch (...) {
    return false;
  }
  return pos == s.size() && s.find(',') == std::string::npos;
}

// Target groups "kind,count;...|...": every group well formed, no kind twice in a group.
std::vector<std::vector<std::pair<int, int>>> groupsOf(const std::string& cell) {
  std::vector<std::vector<std::pair<int, int>>> groups;
  for (const std::string& g : split(cell, '|')) {
    std::vector<std::pair<int, int>> entries;
    for (const std::string& e : split(g, ';')) {
      auto parts = split(e, ',');
      EXPECT_EQ(parts.size(), 2u) << "entry \"" << e << "\" of " << cell;
      if (parts.size() != 2 || !isInt(parts[0]) || !isInt(parts[1])) {
        ADD_FAILURE() << "entry \"" << e << "\" of " << cell;
        continue;
      }
      int kind = std::stoi(parts[0]);
      for (const auto& [k, n] : entries) EXPECT_NE(k, kind) << "kind repeated in " << cell;
      entries.push_back({kind, std::stoi(parts[1])});
    }
    groups.push_back(entries);
  }
  return groups;
}

int countOf(const std::vector<std::pair<int, int>>& group) {
  int total = 0;
  for (const auto& [kind, n] : group) {
    EXPECT_GE(kind, 1);
    EXPECT_LE(kind, 7);  // a template exists for kinds 1 to 7
    EXPECT_GE(n, 0);
    total += n;
  }
  return total;
}

// Hits to clear each kind, as data/LEVELS.md sets them for the target templates.
int hitsOf(const std::vector<std::pair<int, int>>& group) {
  static const int hits[] = {0, 1, 2, 3, 5, 1, 1, 1};
  int total = 0;
  for (const auto& [kind, n] : group) total += hits[kind] * n;
  return total;
}

TEST_F(ExcelImport, TheCommittedSpreadsheetsImportInFullAndFollowTheCellFormats) {
  const fs::path folder = ExcelConfig::excelsFolderPath;
  ASSERT_TRUE(fs::exists(folder / ExcelTool::StagetableFile)) << folder;
  ExcelTool::ImportTables(folder, out_);
  DateManager date = DateManager::LoadFile(out_);

  int columns = 0;
  int rows = 0;
  ExcelTool::ReadExcel((folder / ExcelTool::StagetableFile).string(), columns, rows);
  ASSERT_EQ(date.stagetables.size(), static_cast<std::size_t>(rows - 3));
  EXPECT_EQ(columns, 11);
  ExcelTool::ReadExcel((folder / ExcelTool::SpecialstagetableFile).string(), columns, rows);
  ASSERT_EQ(date.specialstables.size(), static_cast<std::size_t>(rows - 3));

  ASSERT_GE(date.stagetables.size(), 61u);  // 60 levels and the row the last one's screen reads
  // A special row for every fifth level that has a following level.
  EXPECT_GE(date.specialstables.size(), date.stagetables.size() / 5);

  for (std::size_t i = 0; i < date.stagetables.size(); ++i) {
    const auto& row = date.stagetables[i];
    SCOPED_TRACE("stage row " + std::to_string(i) + " \"" + row.name + "\"");
    EXPECT_EQ(row.ID, static_cast<int>(i) + 1);
    ASSERT_TRUE(row.type == 0 || row.type == 1);

    auto spin = split(row.spinRateAndOritation, '|');
    ASSERT_EQ(spin.size(), 2u);
    for (const auto& g : spin) {
      auto numbers = split(g, ',');
      ASSERT_EQ(numbers.size(), 4u) << g;
      for (const auto& n : numbers) EXPECT_TRUE(isNumber(n)) << n;
      EXPECT_GT(std::stod(numbers[2]), 0);
      EXPECT_GE(std::stod(numbers[3]), std::stod(numbers[2]));
    }

    auto groups = groupsOf(row.target);
    const std::size_t outer = row.type == 0 ? 0 : 1;
    const std::size_t inner = row.type == 0 ? 2 : 3;
    ASSERT_GT(groups.size(), outer);
    const int outerCount = countOf(groups[outer]);
    EXPECT_GE(outerCount, 1);
    EXPECT_LE(outerCount, 12);
    int hits = hitsOf(groups[outer]);
    if (row.position == 2) {
      ASSERT_GT(groups.size(), inner);
      const int innerCount = countOf(groups[inner]);
      EXPECT_GE(innerCount, 1);
      EXPECT_LE(innerCount, 12);
      hits += hitsOf(groups[inner]);
    }
    // With no bullets carried in and no miss, the level's own bullets and the 2 bonus ones win
    // it.
    if (row.originalBullet >= 0) {
      EXPECT_GE(row.getBullet + 2, hits);
    }

    auto box = split(row.box, ';');
    EXPECT_GE(box.size(), 3u);
    for (const auto& e : box) {
      auto parts = split(e, ',');
      ASSERT_EQ(parts.size(), 2u) << e;
      EXPECT_TRUE(isNumber(parts[1])) << e;
    }
    auto guns = split(row.gunRate, ';');
    EXPECT_LE(guns.size(), 7u);
    for (const auto& e : guns) {
      auto parts = split(e, ',');
      ASSERT_EQ(parts.size(), 2u) << e;
      EXPECT_TRUE(isNumber(parts[1])) << e;
    }
  }

  bool kinds[3] = {false, false, false};
  for (std::size_t i = 0; i < date.specialstables.size(); ++i) {
    const auto& row = date.specialstables[i];
    SCOPED_TRACE("special row " + std::to_string(i));
    EXPECT_EQ(row.id, static_cast<int>(i) + 1);
    ASSERT_TRUE(row.type >= 0 && row.type <= 2);
    kinds[row.type] = true;
    if (row.type == 0) {
      auto groups = groupsOf(row.target);
      ASSERT_FALSE(groups.empty());
      int bottles = 0;
      for (const auto& [kind, n] : groups[0]) {
        if (kind == 1) bottles = n;
      }
      EXPECT_GT(bottles, 0);
      auto power = split(row.power, ';');
      ASSERT_EQ(power.size(), 2u) << row.power;
      for (const auto& pair : power) {
        auto numbers = split(pair, ',');
        ASSERT_EQ(numbers.size(), 2u) << pair;
        for (const auto& n : numbers) EXPECT_TRUE(isNumber(n)) << n;
      }
    } else if (row.type == 1) {
      auto groups = groupsOf(row.target);
      ASSERT_GE(groups.size(), row.position == 2 ? 2u : 1u);
      for (std::size_t g = 0; g < (row.position == 2 ? 2u : 1u); ++g) {
        for (int kind = 1; kind <= 5; ++kind) {
          bool present = false;
          for (const auto& [k, n] : groups[g]) present = present || k == kind;
          EXPECT_TRUE(present) << "crazy group " << g << " lacks kind " << kind;
        }
        EXPECT_GT(countOf(groups[g]), 0);
      }
    } else {
      EXPECT_GT(row.weaponCoefficient, 0);
      EXPECT_GT(row.healthy / std::max(1, row.weaponCoefficient), 0);
      const auto items = split(row.hittedItem, ',').size();
      // Kinds 1 to items - 1 come up in turn; a target template exists up to kind 7.
      EXPECT_GE(items, 2u);
      EXPECT_LE(items, 8u);
    }
  }
  EXPECT_TRUE(kinds[0] && kinds[1] && kinds[2]) << "every special kind is played";
}

}  // namespace
