#include "engine/app/Modules.h"

namespace eng {

void installInputModule(Engine&, const AppOptions&) {}

}  // namespace eng
