#include "engine/app/Modules.h"

namespace eng {

void installTweenModule(Engine&, const AppOptions&) {}

}  // namespace eng
