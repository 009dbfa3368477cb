#include "engine/app/Modules.h"

namespace eng {

void installAllModules(Engine& engine, const AppOptions& options) {
  installInputModule(engine);
  installPhysicsModule(engine);
  installRenderModule(engine);
  installTweenModule(engine);
  installAnimationModule(engine);
  installAudioModule(engine, options.headless);
  installUiModule(engine);
}

}  // namespace eng
