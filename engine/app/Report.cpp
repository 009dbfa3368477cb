#include "engine/app/Report.h"

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace eng {

Json makeReport(const Engine& engine, const std::vector<std::string>& componentTypes) {
  Json report = Json::object();
  report["tick"] = engine.time().frameCount;
  report["scene"] = engine.sceneName();
  Json components = Json::object();
  for (const std::string& typeName : componentTypes) {
    const TypeInfo* type = TypeRegistry::find(typeName);
    if (!type) continue;
    for (const auto& object : engine.objects()) {
      if (Component* c = object->getComponent(*type)) {
        components[typeName] = type->writeFields(c, true);
        break;
      }
    }
  }
  report["components"] = components;
  Json prefs = Json::object();
  if (const PreferenceStore* store = engine.prefs()) {
    for (const auto& [key, value] : store->snapshot()) prefs[key] = value;
  }
  report["prefs"] = prefs;
  return report;
}

bool writeReport(const std::filesystem::path& file, const Json& report) {
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << report.dump(2) << "\n";
    if (!out) {
      Log::error("cannot write the report " + file.string());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    Log::error("cannot write the report " + file.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace eng
