#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Reflect.h"
#include "engine/xlsx/XlsxReader.h"

// Turns the level spreadsheets into table rows. Used when preparing the table asset, never
// while the game runs. Every sheet starts with three header rows; below them, column i fills
// the i-th declared field of the row class, whatever the header says.
//
// Bad content throws eng::ContentError (or eng::XlsxError for a damaged file) whose message
// names the file, the sheet, the cell as the spreadsheet shows it ("C7") and the cell's text.
class ExcelTool {
 public:
  static constexpr int HeaderRows = 3;
  static inline const std::string StagetableFile = "Stagetable.xlsx";
  static inline const std::string SpecialstagetableFile = "Specialstagetable.xlsx";

  // The first sheet of the workbook; `columnNum` and `rowNum` receive its used size.
  static eng::XlsxSheet ReadExcel(const std::string& filePath, int& columnNum, int& rowNum);

  // One `T` per row below the headers. `T` is any registered row class.
  template <class T>
  static std::vector<T> CreateItemArrayWithExcel(const std::string& filePath);

  // Rows as JSON objects, fields in declared order.
  template <class T>
  static nlohmann::ordered_json RowsToJson(const std::vector<T>& rows);

  // Reads both spreadsheets from `inFolder` and writes the table asset to `outFile`. The file is
  // replaced only once everything has been read and written in full: on any error an existing
  // `outFile` is left as it was.
  static void ImportTables(const std::filesystem::path& inFolder,
                           const std::filesystem::path& outFile);

 private:
  static const eng::TypeInfo& RowType(const std::type_index& type, const char* what);
  static void FillItem(const eng::TypeInfo& info, void* item, const eng::XlsxSheet& sheet,
                       std::size_t row, const std::string& filePath);
  static nlohmann::ordered_json ItemToJson(const eng::TypeInfo& info, const void* item);
  // Where the cell of `field` in `row` is, as FillItem names a cell.
  static std::string FieldPlace(const eng::TypeInfo& info, const eng::XlsxSheet& sheet,
                                std::size_t row, const std::string& filePath,
                                const std::string& field);
};

template <class T>
std::vector<T> ExcelTool::CreateItemArrayWithExcel(const std::string& filePath) {
  const eng::TypeInfo& info = RowType(typeid(T), typeid(T).name());
  int columnNum = 0;
  int rowNum = 0;
  eng::XlsxSheet sheet = ReadExcel(filePath, columnNum, rowNum);
  if (rowNum < HeaderRows) {
    throw eng::ContentError(filePath + ", sheet \"" + sheet.name + "\": the sheet has " +
                            std::to_string(rowNum) + " row(s); a table needs its " +
                            std::to_string(HeaderRows) + " header rows first");
  }
  // A table of headers alone would give a game with no level to play.
  if (rowNum == HeaderRows) {
    throw eng::ContentError(filePath + ", sheet \"" + sheet.name +
                            "\": the table has no rows after its " + std::to_string(HeaderRows) +
                            " header rows");
  }
  std::vector<T> items(static_cast<std::size_t>(rowNum - HeaderRows));
  for (int r = HeaderRows; r < rowNum; ++r) {
    T& item = items[static_cast<std::size_t>(r - HeaderRows)];
    FillItem(info, &item, sheet, static_cast<std::size_t>(r), filePath);
    // Cells with a text format of their own are checked here, where the row and cell are
    // known, rather than where the game first reads them.
    if constexpr (requires(const T& t) { t.CheckCells(); }) {
      try {
        item.CheckCells();
      } catch (const typename T::CellError& e) {
        throw eng::ContentError(
            FieldPlace(info, sheet, static_cast<std::size_t>(r), filePath, e.field) + ": " +
            e.what());
      }
    }
  }
  return items;
}

template <class T>
nlohmann::ordered_json ExcelTool::RowsToJson(const std::vector<T>& rows) {
  const eng::TypeInfo& info = RowType(typeid(T), typeid(T).name());
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const T& row : rows) out.push_back(ItemToJson(info, &row));
  return out;
}
