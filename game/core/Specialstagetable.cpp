#include "game/core/Specialstagetable.h"

#include "game/core/BonusKind.h"
#include "game/core/TableCells.h"

namespace DataClass {

void Specialstagetable::CheckCells() const {
  if (SpecialKindOf(type) == SpecialKind::Happy) {
    std::array<float, 4> power4{};
    try {
      power4 = TableCells::PowerRanges(power);
    } catch (const eng::ContentError& e) {
      throw CellError("power", e.what());
    }
    for (const std::size_t pair : {0u, 2u}) {
      if (power4[pair] > power4[pair + 1]) {
        throw CellError("power", std::string(pair == 0 ? "horizontal" : "vertical") +
                                     " impulse from " + std::to_string(power4[pair]) + " to " +
                                     std::to_string(power4[pair + 1]) +
                                     ": the least is above the most");
      }
    }
  }
  if (SpecialKindOf(type) == SpecialKind::DoubleGun && weaponCoefficient == 0) {
    throw CellError("weaponCoefficient",
                    "0 would divide the target's healthy; a double-gun row needs one above 0");
  }
}

void Specialstagetable::reflect(eng::TypeBuilder<Specialstagetable>& t) {
  t.field("id", &Specialstagetable::id)
      .field("type", &Specialstagetable::type)
      .field("position", &Specialstagetable::position)
      .field("target", &Specialstagetable::target)
      .field("power", &Specialstagetable::power)
      .field("healthy", &Specialstagetable::healthy)
      .field("guns", &Specialstagetable::guns)
      .field("hittedItem", &Specialstagetable::hittedItem)
      .field("weaponCoefficient", &Specialstagetable::weaponCoefficient);
}

}  // namespace DataClass
