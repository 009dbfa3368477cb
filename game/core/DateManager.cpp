#include "game/core/DateManager.h"

#include <fstream>

#include "engine/core/Engine.h"

namespace {

// Rows are read field by field rather than through TypeInfo::readFields, which passes over
// the keys "type" and "enabled" (they mean something else in a component's JSON) while both
// row classes have a field called "type".
template <class Row>
void readRows(const eng::Json& list, std::vector<Row>& rows, const std::string& table) {
  if (!list.is_array()) throw eng::ContentError("\"" + table + "\" is not a list");
  const eng::TypeInfo* info = eng::TypeRegistry::findByType<Row>();
  if (!info) throw eng::ContentError("the row class of \"" + table + "\" is not registered");
  rows.clear();
  rows.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = table + "[" + std::to_string(i) + "]";
    if (!list[i].is_object()) throw eng::ContentError(where + " is not an object");
    Row row;
    for (const auto& [key, value] : list[i].items()) {
      const eng::FieldInfo* field = info->field(key);
      if (!field) throw eng::ContentError(where + ": unknown field \"" + key + "\"");
      try {
        field->read(&row, value, {});
      } catch (const eng::ContentError& e) {
        throw eng::ContentError(where + "." + e.what());
      }
    }
    rows.push_back(std::move(row));
  }
}

}  // namespace

DateManager DateManager::Load() {
  auto file = eng::engine().resources().find(ResourcePath, {".json"});
  if (!file) {
    throw eng::ContentError("table asset \"" + ResourcePath +
                            "\" not found (the build makes it from data/Excel)");
  }
  return LoadFile(*file);
}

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
  DateManager out;
  try {
    readRows(json["stagetables"], out.stagetables, "stagetables");
    readRows(json["specialstables"], out.specialstables, "specialstables");
  } catch (const eng::ContentError& e) {
    throw eng::ContentError(file.string() + ": " + e.what());
  }
  return out;
}

void DateManager::reflect(eng::TypeBuilder<DateManager>& t) {
  t.field("stagetables", &DateManager::stagetables)
      .field("specialstables", &DateManager::specialstables);
}
