#pragma once

#include "engine/core/Engine.h"

namespace eng {

// Registers this module's component types and installs its systems.
void installUiModule(Engine& engine);

}  // namespace eng
