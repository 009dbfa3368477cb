#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

// Holds a scripted finger down on the middle of its object's widget from its first tick until
// `releaseAfterTicks` later (never, when 0), through the same input path as a real touch. Demo
// and test scenes use it to show a control's pressed look.
class ScriptedPress : public Component {
 public:
  int fingerId = 9;
  int releaseAfterTicks = 0;

  void start() override;

  static void reflect(TypeBuilder<ScriptedPress>& t) {
    t.field("fingerId", &ScriptedPress::fingerId)
        .field("releaseAfterTicks", &ScriptedPress::releaseAfterTicks);
  }
};

}  // namespace eng
