#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/xlsx/XlsxReader.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using eng::XlsxCell;
using eng::XlsxError;
using eng::XlsxReader;
using eng::XlsxSheet;

namespace {

fs::path fixture(const std::string& name) {
  return fs::path(TEST_FIXTURES) / name;
}

// The table that make_fixtures.py writes with each program: None in the script is an empty
// cell here, row 3 is entirely empty.
struct Expected {
  std::size_t row, column;
  XlsxCell::Type type;
  std::string text;
  double number;
};

const Expected kSmall[] = {
    {0, 0, XlsxCell::Type::Text, "name", 0},
    {0, 4, XlsxCell::Type::Text, "note", 0},
    {1, 0, XlsxCell::Type::Text, "Alpha", 0},
    {1, 1, XlsxCell::Type::Number, "12", 12},
    {1, 2, XlsxCell::Type::Number, "2.5", 2.5},
    {1, 3, XlsxCell::Type::Boolean, "", 1},  // a boolean TRUE
    {1, 4, XlsxCell::Type::Text, "first", 0},
    {2, 0, XlsxCell::Type::Empty, "", 0},
    {2, 4, XlsxCell::Type::Empty, "", 0},
    {3, 0, XlsxCell::Type::Text, "Beta", 0},
    {3, 1, XlsxCell::Type::Empty, "", 0},
    {3, 2, XlsxCell::Type::Number, "-3", -3},
    {3, 3, XlsxCell::Type::Boolean, "", 0},  // a boolean FALSE
    {3, 4, XlsxCell::Type::Text, "x, y; z", 0},
    {4, 0, XlsxCell::Type::Empty, "", 0},
    {4, 1, XlsxCell::Type::Number, "7", 7},
    {4, 2, XlsxCell::Type::Empty, "", 0},
    {4, 4, XlsxCell::Type::Text,
     "\xC3\x9Cn\xC3\xAF"
     "c\xC3\xB6"
     "d\xC3\xA9 \xE2\x9C\x93",
     0},
    {5, 1, XlsxCell::Type::Number, "1000000", 1e6},
    {5, 2, XlsxCell::Type::Number, "0.125", 0.125},
    {5, 3, XlsxCell::Type::Empty, "", 0},
    {5, 4, XlsxCell::Type::Text, "bold and plain", 0},  // rich-text runs from LibreOffice
};

class SmallTable : public ::testing::TestWithParam<const char*> {};

TEST_P(SmallTable, GivesTheSameRowsWhicheverProgramWroteIt) {
  XlsxSheet sheet = XlsxReader::readFirstSheet(fixture(GetParam()));
  EXPECT_EQ(sheet.name, "Small");
  ASSERT_EQ(sheet.rowCount(), 6u);
  EXPECT_EQ(sheet.columnCount, 5u);
  for (const auto& row : sheet.rows) EXPECT_EQ(row.size(), 5u);
  for (const Expected& e : kSmall) {
    SCOPED_TRACE(XlsxReader::cellName(e.row, e.column));
    const XlsxCell& cell = sheet.cell(e.row, e.column);
    // LibreOffice stores these two booleans as the plain numbers 1 and 0 (type "n", General
    // format), so its file holds no boolean to find there.
    if (e.type == XlsxCell::Type::Boolean && std::string(GetParam()) == "small_libreoffice.xlsx") {
      EXPECT_EQ(cell.type, XlsxCell::Type::Number);
    } else {
      EXPECT_EQ(cell.type, e.type);
    }
    if (e.type == XlsxCell::Type::Number || e.type == XlsxCell::Type::Boolean) {
      EXPECT_DOUBLE_EQ(cell.number, e.number);
    }
    // Booleans are written as 1/0 by LibreOffice and as TRUE/FALSE by openpyxl.
    if (!e.text.empty() || e.type == XlsxCell::Type::Empty) {
      EXPECT_EQ(cell.text, e.text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Producers, SmallTable,
                         ::testing::Values("small_libreoffice.xlsx", "small_openpyxl.xlsx",
                                           "small_handmade.xlsx"));

TEST(XlsxReader, OutsideTheUsedRangeIsEmpty) {
  XlsxSheet sheet = XlsxReader::readFirstSheet(fixture("small_openpyxl.xlsx"));
  EXPECT_TRUE(sheet.cell(0, 5).isEmpty());
  EXPECT_TRUE(sheet.cell(6, 0).isEmpty());
  EXPECT_TRUE(sheet.cell(1000, 1000).isEmpty());
}

TEST(XlsxReader, NamesCellsAsTheSpreadsheetShowsThem) {
  EXPECT_EQ(XlsxReader::cellName(0, 0), "A1");
  EXPECT_EQ(XlsxReader::cellName(6, 2), "C7");
  EXPECT_EQ(XlsxReader::columnName(25), "Z");
  EXPECT_EQ(XlsxReader::columnName(26), "AA");
  EXPECT_EQ(XlsxReader::columnName(701), "ZZ");
  EXPECT_EQ(XlsxReader::columnName(702), "AAA");
  EXPECT_EQ(XlsxReader::columnName(16383), "XFD");
}

std::string errorOf(const fs::path& file, const eng::XlsxLimits& limits = {}) {
  try {
    XlsxReader::readFirstSheet(file, limits);
  } catch (const XlsxError& e) {
    return e.what();
  }
  return "no error";
}

TEST(XlsxReader, DamagedFilesFailWithTheirNameAndTheReason) {
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"bad_not_zip.xlsx", "not a zip archive"},
      {"bad_truncated.xlsx", "not a zip archive"},
      {"bad_missing_sheet.xlsx", "xl/worksheets/sheet1.xml\" is missing"},
      {"no_such_file.xlsx", "cannot open the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string message = errorOf(fixture(c.file));
    EXPECT_NE(message.find(c.file), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

// A workbook made here, part by part, to try what no well-behaved program writes.
class HandBuilt : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::processTempPath(
        std::string("xlsx_test_") +
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `sharedStrings`, when given, is the <sst> part the sheet's t="s" cells index.
  fs::path build(const std::string& sheetXml, const std::string& sharedStrings = {}) {
    fs::path file = dir_ / "book.xlsx";
    int error = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(z, nullptr);
    add(z, "xl/workbook.xml",
        R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="Only" sheetId="1" r:id="rId7"/></sheets></workbook>)");
    std::string rels = R"(<Relationships><Relationship Id="rId7" Type="x/worksheet" )"
                       R"(Target="./sheets/../worksheets/s.xml"/>)";
    if (!sharedStrings.empty()) {
      rels += R"(<Relationship Id="rId8" Type="x/sharedStrings" Target="strings.xml"/>)";
      add(z, "xl/strings.xml", sharedStrings);
    }
    add(z, "xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    add(z, "xl/worksheets/s.xml", sheetXml);
    EXPECT_EQ(zip_close(z), 0);
    return file;
  }

  static void add(zip_t* z, const std::string& name, const std::string& content) {
    // libzip keeps the buffer until zip_close, so it must outlive this call.
    auto* copy = new std::string(content);
    held().emplace_back(copy);
    zip_source_t* src = zip_source_buffer(z, copy->data(), copy->size(), 0);
    zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
  }
  static std::vector<std::unique_ptr<std::string>>& held() {
    static std::vector<std::unique_ptr<std::string>> buffers;
    return buffers;
  }

  fs::path dir_;
};

TEST_F(HandBuilt, CellsWithoutReferencesFollowTheirNeighbours) {
  fs::path file = build(
      "<worksheet><sheetData>"
      "<row><c><v>1</v></c><c t=\"str\"><v>two</v></c></row>"
      "<row r=\"3\"><c r=\"C3\"><v>3</v></c><c><v>4</v></c><c r=\"B3\" s=\"2\"/></row>"
      "<row><c t=\"e\"><v>#DIV/0!</v></c></row>"
      "</sheetData></worksheet>");
  XlsxSheet sheet = XlsxReader::readFirstSheet(file);
  EXPECT_EQ(sheet.name, "Only");
  ASSERT_EQ(sheet.rowCount(), 4u);
  EXPECT_EQ(sheet.columnCount, 4u);
  EXPECT_EQ(sheet.cell(0, 0).number, 1);
  EXPECT_EQ(sheet.cell(0, 1).text, "two");
  EXPECT_TRUE(sheet.cell(2, 1).isEmpty());  // formatted but without a value
  EXPECT_EQ(sheet.cell(2, 2).number, 3);
  EXPECT_EQ(sheet.cell(2, 3).number, 4);
  EXPECT_EQ(sheet.cell(3, 0).text, "#DIV/0!");
}

TEST_F(HandBuilt, ARowWithoutItsNumberStandsWhereItsCellsSay) {
  fs::path file = build(
      "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
      "<row><c r=\"C5\" t=\"str\"><v>bad</v></c></row></sheetData></worksheet>");
  XlsxSheet sheet = XlsxReader::readFirstSheet(file);
  ASSERT_EQ(sheet.rowCount(), 5u);
  EXPECT_EQ(sheet.cell(4, 2).text, "bad");
  EXPECT_TRUE(sheet.cell(1, 2).isEmpty());
}

TEST_F(HandBuilt, EscapedCharactersBeyondTheFirstPlaneComeWhole) {
  fs::path file = build(
      "<worksheet><sheetData><row r=\"1\">"
      "<c r=\"A1\" t=\"inlineStr\"><is><t>hi _xD83D__xDE00_</t></is></c>"
      "<c r=\"B1\" t=\"inlineStr\"><is><t>_xD800_!</t></is></c>"
      "</row></sheetData></worksheet>");
  XlsxSheet sheet = XlsxReader::readFirstSheet(file);
  EXPECT_EQ(sheet.cell(0, 0).text, "hi \xF0\x9F\x98\x80");
  EXPECT_EQ(sheet.cell(0, 1).text, "\xEF\xBF\xBD!") << "a lone surrogate has no character";
}

TEST_F(HandBuilt, OneLongSharedStringInManyCellsHitsTheTextLimit) {
  // A few kilobytes zipped: one string of a megabyte, named by a hundred cells.
  std::string cells;
  for (int i = 1; i <= 100; ++i) {
    cells += "<row r=\"" + std::to_string(i) + "\"><c r=\"A" + std::to_string(i) +
             "\" t=\"s\"><v>0</v></c></row>";
  }
  fs::path file = build("<worksheet><sheetData>" + cells + "</sheetData></worksheet>",
                        "<sst><si><t>" + std::string(1 << 20, 'x') + "</t></si></sst>");
  EXPECT_LT(fs::file_size(file), 100'000u);
  eng::XlsxLimits limits;
  limits.maxTotalBytes = 8 << 20;
  std::string message = errorOf(file, limits);
  EXPECT_NE(message.find("the cells' text passes 8388608 bytes at cell A9"), std::string::npos)
      << message;
}

TEST_F(HandBuilt, TrailingRowsWithoutValuesDoNotCount) {
  fs::path file = build(
      "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
      "<row r=\"50\"><c r=\"A50\" s=\"1\"/></row><row r=\"60\"/></sheetData></worksheet>");
  XlsxSheet sheet = XlsxReader::readFirstSheet(file);
  EXPECT_EQ(sheet.rowCount(), 1u);
  EXPECT_EQ(sheet.columnCount, 1u);
}

TEST_F(HandBuilt, BadSheetContentNamesTheCell) {
  struct Case {
    const char* xml;
    const char* message;
  } cases[] = {
      {"<worksheet><sheetData><row r=\"2\"><c r=\"B2\"><v>1,5</v></c></row></sheetData>"
       "</worksheet>",
       "cell B2: \"1,5\" is not a number"},
      {"<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row></sheetData>"
       "</worksheet>",
       "cell A1: shared string index \"3\" is out of range"},
      {"<worksheet><sheetData><row r=\"1\"><c r=\"1A\"><v>1</v></c></row></sheetData>"
       "</worksheet>",
       "bad cell reference \"1A\""},
      {"<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "malformed XML"},
      {"<worksheet><sheetData><row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData>"
       "</worksheet>",
       "beyond the limit of 16384 columns"},
      {"<worksheet><sheetData><row r=\"1048577\"><c><v>1</v></c></row></sheetData>"
       "</worksheet>",
       "beyond the limit"},
      {"<worksheet><sheetData><row r=\"4\"><c r=\"A9\"><v>1</v></c></row></sheetData>"
       "</worksheet>",
       "cell A9 stands in row 4"},
      {"<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ok\xFF</t></is>"
       "</c></row></sheetData></worksheet>",
       "cell A1: the text is not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    std::string message = errorOf(build(c.xml));
    EXPECT_NE(message.find("book.xlsx"), std::string::npos) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST_F(HandBuilt, FarApartCellsDoNotAllocateTheGridBetweenThem) {
  fs::path file = build(
      "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
      "<row r=\"1000000\"><c r=\"XFD1000000\"><v>1</v></c></row></sheetData></worksheet>");
  EXPECT_NE(errorOf(file).find("too large"), std::string::npos) << errorOf(file);
}

TEST_F(HandBuilt, RefusesPartsBeyondTheSizeLimits) {
  // Highly compressible: a few kilobytes in the zip, megabytes once inflated.
  std::string big = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                    std::string(4 << 20, 'x') + "</t></is></c></row></sheetData></worksheet>";
  fs::path file = build(big);
  EXPECT_LT(fs::file_size(file), 100'000u);

  eng::XlsxLimits perEntry;
  perEntry.maxEntryBytes = 1 << 20;
  std::string message = errorOf(file, perEntry);
  EXPECT_NE(message.find("xl/worksheets/s.xml unpacks to more than 1048576 bytes"),
            std::string::npos)
      << message;

  eng::XlsxLimits total;
  total.maxTotalBytes = 2 << 20;
  message = errorOf(file, total);
  EXPECT_NE(message.find("the workbook unpacks to more than 2097152 bytes"), std::string::npos)
      << message;

  EXPECT_EQ(XlsxReader::readFirstSheet(file).cell(0, 0).text.size(), std::size_t{4 << 20});
}

TEST_F(HandBuilt, AWorkbookWithoutSheetsIsAnError) {
  fs::path file = dir_ / "empty.xlsx";
  int error = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  add(z, "xl/workbook.xml", "<workbook><sheets/></workbook>");
  ASSERT_EQ(zip_close(z), 0);
  EXPECT_NE(errorOf(file).find("the workbook has no sheet"), std::string::npos);
}

}  // namespace
