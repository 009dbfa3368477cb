#include "engine/app/Modules.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

void installTweenModule(Engine& engine, const AppOptions&) {
  engine.addSystem(std::make_unique<TweenSystem>(engine));
}

}  // namespace eng
