#include "game/core/Stagetable.h"

#include "game/core/WeightList.h"

namespace DataClass {

void Stagetable::CheckCells() const {
  const auto check = [](const char* field, const auto& read) {
    try {
      const auto weights = read();
      if (const char* why = WeightList::Undrawable(weights.data(), weights.size())) {
        throw CellError(field, std::string(field) + " weights: " + why);
      }
    } catch (const CellError&) {
      throw;
    } catch (const eng::ContentError& e) {
      throw CellError(field, e.what());
    }
  };
  check("gunRate", [&] { return WeightList::GunRates(gunRate); });
  check("box", [&] { return WeightList::Box(box); });
}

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
