#include "engine/prefs/PauseSave.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace eng {

void saveOnPause(Engine& engine) {
  engine.addPauseHook([&engine] {
    PreferenceStore* store = engine.prefs();
    // What the components just stored reaches the disk before the next tick.
    if (store && store->save()) Log::info("focus lost: saved to " + store->path().string());
  });
}

}  // namespace eng
