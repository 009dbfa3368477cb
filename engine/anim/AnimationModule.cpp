#include "engine/app/Modules.h"

namespace eng {

void installAnimationModule(Engine&, const AppOptions&) {}

}  // namespace eng
