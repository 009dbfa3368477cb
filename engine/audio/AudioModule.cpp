#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace eng {

void installAudioModule(Engine& engine, bool headless) {
  TypeRegistry::registerType<AudioSource>("AudioSource");
  // A window opens its device while the first scene loads; a headless run's silent driver is
  // opened at once, so what it plays does not depend on a thread's timing.
  AudioSettings settings;
  settings.openOnThread = !headless;
  engine.addSystem(std::make_unique<AudioSystem>(engine.resources(), settings));
}

}  // namespace eng
