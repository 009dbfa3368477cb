#include "engine/tween/TweenModule.h"

#include "engine/tween/TweenSystem.h"

namespace eng {

void installTweenModule(Engine& engine) {
  engine.addSystem(std::make_unique<TweenSystem>(engine));
}

}  // namespace eng
