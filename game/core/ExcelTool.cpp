#include "game/core/ExcelTool.h"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "game/core/DateManager.h"
#include "game/core/TableCheck.h"

namespace {

std::string cellPlace(const std::string& filePath, const eng::XlsxSheet& sheet, std::size_t row,
                      std::size_t column) {
  return filePath + ", sheet \"" + sheet.name + "\", cell " +
         eng::XlsxReader::cellName(row, column);
}

std::string describe(const eng::XlsxCell& cell) {
  if (cell.isEmpty()) return "an empty cell";
  if (cell.isText()) return "the text \"" + cell.text + "\"";
  if (cell.isBoolean()) return "the boolean " + cell.text;
  return "the number " + cell.text;
}

// The value a cell gives a field of the given kind, as the reflected field reads it.
eng::Json cellValue(const eng::XlsxCell& cell, eng::FieldKind kind, const std::string& where) {
  switch (kind) {
    case eng::FieldKind::Int: {
      if (!cell.isNumber()) {
        throw eng::ContentError(where + ": expected a whole number, found " + describe(cell));
      }
      if (cell.number != std::floor(cell.number)) {
        throw eng::ContentError(where + ": " + cell.text + " is not a whole number");
      }
      if (cell.number < std::numeric_limits<std::int32_t>::min() ||
          cell.number > std::numeric_limits<std::int32_t>::max()) {
        throw eng::ContentError(where + ": " + cell.text + " does not fit a 32-bit integer");
      }
      return static_cast<std::int32_t>(cell.number);
    }
    case eng::FieldKind::Bool:
      if (cell.isBoolean()) return cell.number != 0.0;
      [[fallthrough]];
    case eng::FieldKind::Float:
      if (!cell.isNumber()) {
        throw eng::ContentError(where + ": expected a number, found " + describe(cell));
      }
      return cell.number;
    case eng::FieldKind::String:
      // A blank text cell is an empty text; a number typed into a text column is a mistake the
      // layout would only find at play time, so it stops the import here.
      if (cell.isNumber() || cell.isBoolean()) {
        throw eng::ContentError(where + ": expected a text, found " + describe(cell));
      }
      return cell.text;
    default:
      throw eng::ContentError(where + ": a spreadsheet cell cannot fill this kind of field");
  }
}

}  // namespace

eng::XlsxSheet ExcelTool::ReadExcel(const std::string& filePath, int& columnNum, int& rowNum) {
  eng::XlsxSheet sheet = eng::XlsxReader::readFirstSheet(filePath);
  columnNum = static_cast<int>(sheet.columnCount);
  rowNum = static_cast<int>(sheet.rowCount());
  return sheet;
}

const eng::TypeInfo& ExcelTool::RowType(const std::type_index& type, const char* what) {
  const eng::TypeInfo* info = eng::TypeRegistry::findByIndex(type);
  if (!info) throw std::logic_error(std::string("row class is not registered: ") + what);
  return *info;
}

void ExcelTool::FillItem(const eng::TypeInfo& info, void* item, const eng::XlsxSheet& sheet,
                         std::size_t row, const std::string& filePath) {
  const auto fields = info.allFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const eng::XlsxCell& cell = sheet.cell(row, i);
    const std::string where =
        cellPlace(filePath, sheet, row, i) + " (field \"" + fields[i]->name + "\")";
    eng::Log::info(eng::XlsxReader::cellName(row, i) + " " + cell.text);
    eng::Json value = cellValue(cell, fields[i]->kind, where);
    try {
      fields[i]->read(item, value, {});
    } catch (const eng::ContentError& e) {
      throw eng::ContentError(where + ": " + e.what());
    }
  }
}

std::string ExcelTool::FieldPlace(const eng::TypeInfo& info, const eng::XlsxSheet& sheet,
                                  std::size_t row, const std::string& filePath,
                                  const std::string& field) {
  const auto fields = info.allFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i]->name == field) {
      return cellPlace(filePath, sheet, row, i) + " (field \"" + field + "\")";
    }
  }
  return filePath + ", sheet \"" + sheet.name + "\", row " + std::to_string(row + 1) +
         " (field \"" + field + "\")";
}

nlohmann::ordered_json ExcelTool::ItemToJson(const eng::TypeInfo& info, const void* item) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const eng::FieldInfo* f : info.allFields()) {
    out[f->name] = nlohmann::ordered_json::parse(f->write(item).dump());
  }
  return out;
}

void ExcelTool::ImportTables(const std::filesystem::path& inFolder,
                             const std::filesystem::path& outFile) {
  auto stages =
      CreateItemArrayWithExcel<DataClass::Stagetable>((inFolder / StagetableFile).string());
  auto specials = CreateItemArrayWithExcel<DataClass::Specialstagetable>(
      (inFolder / SpecialstagetableFile).string());

  // The game refuses a table it cannot play when it loads it; the import refuses it first.
  DateManager tables;
  tables.stagetables = stages;
  tables.specialstables = specials;
  TableCheck::Check(tables, inFolder.string());

  nlohmann::ordered_json asset = nlohmann::ordered_json::object();
  asset["stagetables"] = RowsToJson(stages);
  asset["specialstables"] = RowsToJson(specials);
  const std::string text = asset.dump(2) + "\n";

  std::error_code ec;
  if (outFile.has_parent_path()) std::filesystem::create_directories(outFile.parent_path(), ec);
  std::filesystem::path temp = outFile;
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      std::filesystem::remove(temp, ec);
      throw std::runtime_error(temp.string() + ": cannot write the table asset");
    }
  }
  std::filesystem::rename(temp, outFile, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw std::runtime_error(outFile.string() + ": cannot replace the table asset (" +
                             ec.message() + ")");
  }
}
