#include "engine/app/Modules.h"

namespace eng {

void installAudioModule(Engine&, const AppOptions&) {}

}  // namespace eng
