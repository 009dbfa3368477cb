#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/core/Specialstagetable.h"
#include "game/core/Stagetable.h"

// The level tables as one data asset: a row per normal level and a row per special level.
// Read-only while the game runs.
class DateManager {
 public:
  static inline const std::string ResourcePath = "DataAssets/DateManager";

  std::vector<DataClass::Stagetable> stagetables;
  std::vector<DataClass::Specialstagetable> specialstables;

  // The asset from the engine's resources. Throws eng::ContentError naming the file when it is
  // missing or does not hold both tables.
  static DateManager Load();
  static DateManager LoadFile(const std::filesystem::path& file);

  static void reflect(eng::TypeBuilder<DateManager>& t);
};
