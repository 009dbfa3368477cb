#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Reflect.h"

namespace DataClass {

// One special level (happy, crazy or double-gun). Fields in declared order = column order.
class Specialstagetable {
 public:
  std::int32_t id = 0;
  std::int32_t type = 0;
  std::int32_t position = 0;
  std::string target;
  std::string power;
  std::int32_t healthy = 0;
  std::int32_t guns = 0;
  std::string hittedItem;
  std::int32_t weaponCoefficient = 0;

  static void reflect(eng::TypeBuilder<Specialstagetable>& t);
};

}  // namespace DataClass
