#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

// Anything wrong with a spreadsheet file: not a zip, a part missing or malformed, a limit hit.
// The message names the file and, where there is one, the part of the package.
class XlsxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One cell as the sheet stores it. Booleans are a kind of their own, with `number` 1 or 0 and
// the text "TRUE" or "FALSE"; errors and dates written as text come as text. `text` is what the
// file holds for the cell: the string itself, or the number as written in the sheet ("12", "2.5").
struct XlsxCell {
  enum class Type { Empty, Text, Number, Boolean };
  Type type = Type::Empty;
  std::string text;
  double number = 0.0;

  bool isEmpty() const { return type == Type::Empty; }
  bool isText() const { return type == Type::Text; }
  bool isNumber() const { return type == Type::Number; }
  bool isBoolean() const { return type == Type::Boolean; }
};

// The used range of one sheet, from A1: rows and cells left out of the file (gaps) are empty
// cells here. Every row has `columnCount` cells.
struct XlsxSheet {
  std::string name;
  std::vector<std::vector<XlsxCell>> rows;
  std::size_t columnCount = 0;

  std::size_t rowCount() const { return rows.size(); }
  // An empty cell for anything outside the used range.
  const XlsxCell& cell(std::size_t row, std::size_t column) const;
};

// Caps on what is unzipped and what is kept of it, so a hostile file (a zip bomb, a sheet of a
// billion cells, one long shared string used by every cell) fails with a message instead of
// exhausting memory. Unzipped sizes are checked against what the zip declares and again while
// inflating, since the declared sizes may lie; an XML part is parsed whole, at several times
// its size, so the part cap is what bounds the parser. `maxTotalBytes` also caps the text the
// cells hold and the grid of the used range. A level table is a few kilobytes.
struct XlsxLimits {
  std::uint64_t maxEntryBytes = 16ull << 20;
  std::uint64_t maxTotalBytes = 64ull << 20;
  std::size_t maxRows = 1'000'000;
  std::size_t maxColumns = 16'384;  // XFD, the format's own limit
};

// Reads .xlsx workbooks (Office Open XML spreadsheets) with libzip and pugixml.
class XlsxReader {
 public:
  // The first sheet of the workbook, in the workbook's own order. Throws XlsxError.
  static XlsxSheet readFirstSheet(const std::filesystem::path& file, const XlsxLimits& limits = {});

  // "A1" style names: column 0 is "A", 26 is "AA". Rows and columns count from 0.
  static std::string columnName(std::size_t column);
  static std::string cellName(std::size_t row, std::size_t column);
};

}  // namespace eng
