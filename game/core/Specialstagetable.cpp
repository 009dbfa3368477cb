#include "game/core/Specialstagetable.h"

namespace DataClass {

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
