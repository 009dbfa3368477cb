#include "engine/anim/AnimationModule.h"

#include "engine/anim/AnimProperty.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"

namespace eng {

void installAnimationModule(Engine& engine) {
  TypeRegistry::registerType<Animator>("Animator");
  AnimProperties::addTransformProperties();
  engine.addSystem(std::make_unique<AnimationSystem>());
}

}  // namespace eng
