#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

// Settings for a whole branch of a canvas: `alpha` multiplies every widget below (nested groups
// multiply), `interactable` false greys out and disables every button below, `blocksRaycasts`
// false lets touches pass through the branch as if it were not there.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  static void reflect(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }
};

}  // namespace eng
