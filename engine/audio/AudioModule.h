#pragma once

#include "engine/core/Engine.h"

namespace eng {

// Registers the audio component types and installs the audio system. A headless run opens its
// silent driver at once, a window opens its device on a thread of its own.
void installAudioModule(Engine& engine, bool headless);

}  // namespace eng
