#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

// An ejected cartridge case: it tumbles out of view, clinks and goes.
class BullShellControl : public eng::Component {
 public:
  static inline const char* const DownSound = "Sound/BullDown";

  void onBecameInvisible() override;

  static void reflect(eng::TypeBuilder<BullShellControl>&) {}
};
