#include "engine/input/InputModule.h"

#include <memory>

#include "engine/input/Input.h"

namespace eng {

void installInputModule(Engine& engine) {
  if (!engine.system<Input>()) engine.addSystem(std::make_unique<Input>(engine));
}

}  // namespace eng
