#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace eng {
class GameObject;
}

// A layout marker: a place on the ring where a designer puts a target by hand. Markers hide
// themselves in play.
class BottleControl : public eng::Component {
 public:
  enum class BottleType {
    Bottle1 = 0,
    Bottle2 = 1,
    Bottle3 = 2,
    Bottle4 = 3,
    Bottle5 = 4,
    NUll = 5
  };

  BottleType m_type = BottleType::Bottle1;

  void start() override;
  // Puts a target of `type` (0 to 4) at the marker's place, replacing the one it made before;
  // 5 only removes that one.
  void AddTarget(std::int32_t type);

  static void reflect(eng::TypeBuilder<BottleControl>& t);

 private:
  eng::Ref<eng::GameObject> o;
};
