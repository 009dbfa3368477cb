#pragma once

#include "engine/anim/AnimationModule.h"
#include "engine/app/AppOptions.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"

namespace eng {

// Every engine module, each from its own folder's install function, in this order, which is
// also the order their systems run within a phase: what the game and the scene tests use.
void installAllModules(Engine& engine, const AppOptions& options);

}  // namespace eng
