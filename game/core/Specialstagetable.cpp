#include "game/core/Specialstagetable.h"

#include "game/wheel/Roulette.h"

namespace DataClass {

void Specialstagetable::CheckCells() const {
  if (type == 0) {
    try {
      Roulette::PowerRanges(power);
    } catch (const eng::ContentError& e) {
      throw CellError("power", e.what());
    }
  }
  if (type == 2 && weaponCoefficient == 0) {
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
