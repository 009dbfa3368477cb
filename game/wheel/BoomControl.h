#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

// The visible part of the bomb prop ("Prefab/Boom", made by the HUD): its explosion, a camera
// shake, and the word to the rules that every target on the wheels is hit.
class BoomControl : public eng::Component {
 public:
  // The explosion's particle effect and its audio source, shown when the bomb goes off.
  eng::Ref<eng::GameObject> Particle;
  // Seconds from the bomb's making to its going off: the template's own trigger.
  float fuse = 0.25f;

  void start() override;

  void ShowBoom();
  void Remove();

  static void reflect(eng::TypeBuilder<BoomControl>& t);
};
