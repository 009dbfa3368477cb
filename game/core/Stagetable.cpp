#include "game/core/Stagetable.h"

namespace DataClass {

void Stagetable::reflect(eng::TypeBuilder<Stagetable>& t) {
  t.field("ID", &Stagetable::ID)
      .field("name", &Stagetable::name)
      .field("type", &Stagetable::type)
      .field("position", &Stagetable::position)
      .field("spinRateAndOritation", &Stagetable::spinRateAndOritation)
      .field("target", &Stagetable::target)
      .field("originalBullet", &Stagetable::originalBullet)
      .field("getBullet", &Stagetable::getBullet)
      .field("box", &Stagetable::box)
      .field("line", &Stagetable::line)
      .field("gunRate", &Stagetable::gunRate);
}

}  // namespace DataClass
