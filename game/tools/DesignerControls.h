#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

class LevelUI;

// A designer's run (`--designer LEVEL`): the level HUD's settings pop-up shows its level-jump
// and test-gun controls, which a player's run never shows, with LEVEL in the jump's field.
class DesignerControls : public eng::Component {
 public:
  // The level number the jump control goes to (the number the player sees).
  std::int32_t level = 1;

  void update() override;

  static void reflect(eng::TypeBuilder<DesignerControls>& t);

 private:
  // The HUD whose controls were shown: each level scene brings a new one.
  eng::Ref<LevelUI> shownOn_;
};
