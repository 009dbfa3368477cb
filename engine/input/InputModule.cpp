#include <memory>

#include "engine/app/Modules.h"
#include "engine/input/Input.h"

namespace eng {

void installInputModule(Engine& engine, const AppOptions&) {
  if (!engine.system<Input>()) engine.addSystem(std::make_unique<Input>(engine));
}

}  // namespace eng
