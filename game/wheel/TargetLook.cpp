#include "game/wheel/TargetLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/wheel/Roulette.h"

namespace {

eng::ParticleSystem* childBurst(eng::GameObject& owner, int index) {
  eng::Transform* child = owner.transform().child(index);
  return child ? child->gameObject().getComponent<eng::ParticleSystem>() : nullptr;
}

}  // namespace

void TargetLook::TargetData::reflect(eng::TypeBuilder<TargetData>& t) {
  t.field("poofColor", &TargetData::poofColor)
      .field("bubbleColor", &TargetData::bubbleColor)
      .field("dropColor", &TargetData::dropColor)
      .field("splatterColor", &TargetData::splatterColor)
      .field("bigPartMaterial", &TargetData::bigPartMaterial)
      .field("mediumPartMaterial", &TargetData::mediumPartMaterial)
      .field("smallPartMaterial", &TargetData::smallPartMaterial)
      .field("sp", &TargetData::sp);
}

void TargetLook::findParts(eng::GameObject& self) {
  _spriteRenderer = self.getComponent<eng::SpriteRenderer>();
  _explode = childBurst(self, 0);
  cap_explode = childBurst(self, 1);
}

void TargetLook::findWheel(eng::GameObject& self) {
  roulette = self.getComponentInParent<Roulette>();
}
