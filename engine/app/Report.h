#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace eng {

class Engine;

// The state of a run as JSON, for scene tests and tools: the tick, the active scene, the
// plain-valued fields of the first live component of each named type, and every key of the
// preference store.
Json makeReport(const Engine& engine, const std::vector<std::string>& componentTypes);
// Writes atomically, so a reader never sees half a report.
bool writeReport(const std::filesystem::path& file, const Json& report);

}  // namespace eng
