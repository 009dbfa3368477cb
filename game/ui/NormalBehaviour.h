#pragma once

#include "engine/anim/StateMachineBehaviour.h"

// Carried by the HUD animator's combo state: entering it takes the request to start the combo
// animation back, since the HUD only ever sets "isContinuou" and the state would otherwise be
// entered again as soon as it ends.
class NormalBehaviour : public eng::StateMachineBehaviour {
 public:
  void onStateEnter(eng::Animator& animator) override;
};
