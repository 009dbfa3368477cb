#include "game/core/PlayerSaver.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

eng::PreferenceStore* PlayerSaver::Store() {
  eng::Engine* e = eng::Engine::currentOrNull();
  eng::PreferenceStore* store = e ? e->prefs() : nullptr;
  if (!store) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      eng::Log::warning("no preference store is open: saved progress and options are not kept");
    }
  }
  return store;
}

void PlayerSaver::SaveInt(const std::string& key, int value) {
  if (auto* store = Store()) store->setInt(key, value);
}

int PlayerSaver::GetInt(const std::string& key) {
  auto* store = Store();
  return store ? store->getInt(key, 0) : 0;
}

void PlayerSaver::SaveBool(const std::string& key, bool value) {
  SaveInt(key, value ? 1 : 0);
}

bool PlayerSaver::GetBool(const std::string& key, bool value) {
  auto* store = Store();
  if (!store || !store->hasKey(key)) return value;
  return store->getInt(key, 0) != 0;
}
