#pragma once

#include "engine/app/AppOptions.h"
#include "engine/core/Engine.h"

namespace eng {

// Each engine module registers its component types and installs its systems. They are
// installed in this order, which is also the order their systems run within a phase.
void installInputModule(Engine& engine, const AppOptions& options);
void installPhysicsModule(Engine& engine, const AppOptions& options);
void installRenderModule(Engine& engine, const AppOptions& options);
void installTweenModule(Engine& engine, const AppOptions& options);
void installAnimationModule(Engine& engine, const AppOptions& options);
void installAudioModule(Engine& engine, const AppOptions& options);
void installUiModule(Engine& engine, const AppOptions& options);

// All of the above, in order: what the game and the scene tests use.
void installAllModules(Engine& engine, const AppOptions& options);

}  // namespace eng
