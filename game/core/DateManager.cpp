#include "game/core/DateManager.h"

#include <cstdint>
#include <fstream>
#include <limits>

#include "engine/core/Engine.h"
#include "game/core/TableCheck.h"

DateManager DateManager::Load() {
  auto file = eng::engine().resources().find(ResourcePath, {".json"});
  if (!file) {
    throw eng::ContentError("table asset \"" + ResourcePath +
                            "\" not found (the build makes it from data/Excel)");
  }
  return LoadFile(*file);
}

namespace {

// A row that leaves a field out would play it as 0 or an empty text; the asset writes every
// field of every row, so a missing one is a damaged or hand-edited file. Whole numbers past 32
// bits are refused here too, with the number as the file writes it.
template <class Row>
void RequireEveryField(const eng::Json& rows, const std::string& origin, const char* table,
                       const char* idField) {
  const eng::TypeInfo* type = eng::TypeRegistry::findByType<Row>();
  if (!type || !rows.is_array()) return;  // reading the table reports these
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const eng::Json& row = rows[i];
    if (!row.is_object()) continue;
    const auto id = row.find(idField);
    const auto fail = [&](const std::string& field, const std::string& why) {
      throw eng::ContentError(origin + ": " + table + " row " + std::to_string(i + 1) + " (ID " +
                              (id != row.end() ? id->dump() : std::string("missing")) +
                              "), field \"" + field + "\": " + why);
    };
    for (const eng::FieldInfo* field : type->allFields()) {
      const auto value = row.find(field->name);
      if (value == row.end()) fail(field->name, "missing");
      // The JSON reader would wrap a whole number past 32 bits round (2147483648 read as
      // -2147483648), so the number is judged as written.
      if (field->kind == eng::FieldKind::Int && value->is_number_integer()) {
        const bool fits =
            value->is_number_unsigned()
                ? value->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                : value->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      value->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) fail(field->name, value->dump() + " does not fit a 32-bit integer");
      }
    }
  }
}

}  // namespace

DateManager DateManager::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw eng::ContentError(file.string() + ": cannot open the table asset");
  eng::Json json = eng::Json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    throw eng::ContentError(file.string() + ": the table asset is not a JSON object");
  }
  for (const char* key : {"stagetables", "specialstables"}) {
    if (!json.contains(key)) throw eng::ContentError(file.string() + ": no \"" + key + "\" table");
  }
  RequireEveryField<DataClass::Stagetable>(json["stagetables"], file.string(), "stagetables", "ID");
  RequireEveryField<DataClass::Specialstagetable>(json["specialstables"], file.string(),
                                                  "specialstables", "id");
  DateManager out;
  try {
    eng::FieldTraits<DateManager>::read(out, json, {});
  } catch (const eng::ContentError& e) {
    throw eng::ContentError(file.string() + ": " + e.what());
  }
  TableCheck::Check(out, file.string());
  return out;
}

void DateManager::reflect(eng::TypeBuilder<DateManager>& t) {
  t.field("stagetables", &DateManager::stagetables)
      .field("specialstables", &DateManager::specialstables);
}
