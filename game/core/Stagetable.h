#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Reflect.h"

namespace DataClass {

// One normal level. The fields are registered in declared order, which is also the column
// order of the source spreadsheet: the importer fills them by position.
class Stagetable {
 public:
  std::int32_t ID = 0;
  std::string name;
  std::int32_t type = 0;
  std::int32_t position = 0;
  std::string spinRateAndOritation;
  std::string target;
  std::int32_t originalBullet = 0;
  std::int32_t getBullet = 0;
  std::string box;
  std::int32_t line = 0;
  std::string gunRate;

  static void reflect(eng::TypeBuilder<Stagetable>& t);
};

}  // namespace DataClass
