#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ContentError.h"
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

  // The gun offer has seven guns to weigh.
  static constexpr std::size_t GunCount = 7;

  // Bad text in one cell of a row; `field` names the cell's column.
  class CellError : public eng::ContentError {
   public:
    CellError(std::string field, const std::string& message)
        : eng::ContentError(message), field(std::move(field)) {}
    std::string field;
  };

  // Checks the weight lists the gift and the gun offer draw from (WeightList), so that the
  // table import reports them and not a draw in the middle of a level. Throws CellError.
  void CheckCells() const;

  static void reflect(eng::TypeBuilder<Stagetable>& t);
};

}  // namespace DataClass
