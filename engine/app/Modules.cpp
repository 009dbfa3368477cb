#include "engine/app/Modules.h"

namespace eng {

void installAllModules(Engine& engine, const AppOptions& options) {
  installInputModule(engine, options);
  installPhysicsModule(engine, options);
  installRenderModule(engine, options);
  installTweenModule(engine, options);
  installAnimationModule(engine, options);
  installAudioModule(engine, options);
  installUiModule(engine, options);
}

}  // namespace eng
