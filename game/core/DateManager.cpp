#include "game/core/DateManager.h"

#include <fstream>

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
