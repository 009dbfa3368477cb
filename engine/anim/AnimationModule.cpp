#include "engine/anim/AnimProperty.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/app/Modules.h"

namespace eng {

void installAnimationModule(Engine& engine, const AppOptions&) {
  TypeRegistry::registerType<Animator>("Animator");
  AnimProperties::addTransformProperties();
  engine.addSystem(std::make_unique<AnimationSystem>());
}

}  // namespace eng
