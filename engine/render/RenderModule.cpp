#include "engine/app/Modules.h"

namespace eng {

void installRenderModule(Engine&, const AppOptions&) {}

}  // namespace eng
