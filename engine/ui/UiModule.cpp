#include "engine/app/Modules.h"

namespace eng {

void installUiModule(Engine&, const AppOptions&) {}

}  // namespace eng
