#include "engine/app/Modules.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace eng {

void installAudioModule(Engine& engine, const AppOptions&) {
  TypeRegistry::registerType<AudioSource>("AudioSource");
  engine.addSystem(std::make_unique<AudioSystem>(engine.resources()));
}

}  // namespace eng
