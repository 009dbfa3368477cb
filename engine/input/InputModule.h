#pragma once

#include "engine/core/Engine.h"

namespace eng {

// Registers this module's component types and installs its systems.
void installInputModule(Engine& engine);

}  // namespace eng
