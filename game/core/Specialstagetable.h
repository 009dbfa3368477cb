#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Reflect.h"
#include "game/core/Stagetable.h"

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

  using CellError = Stagetable::CellError;

  // Checks the cells its kind reads at play time, so that the table import names the row and
  // the cell instead of a level failing half-way: a happy row's `power` must hold two ranges of
  // numbers, each from its least to its most, and a double-gun row's `weaponCoefficient`, which
  // divides `healthy`, must not be 0.
  // Throws CellError.
  void CheckCells() const;

  static void reflect(eng::TypeBuilder<Specialstagetable>& t);
};

}  // namespace DataClass
