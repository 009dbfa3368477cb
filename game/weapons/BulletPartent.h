#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

// A marker for the object that groups bullets in a scene; it has no behaviour.
class BulletPartent : public eng::Component {
 public:
  static void reflect(eng::TypeBuilder<BulletPartent>&) {}
};
