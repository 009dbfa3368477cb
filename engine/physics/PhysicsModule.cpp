#include "engine/app/Modules.h"

namespace eng {

void installPhysicsModule(Engine&, const AppOptions&) {}

}  // namespace eng
