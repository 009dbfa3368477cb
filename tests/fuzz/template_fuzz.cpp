// Template and scene loading: any object tree builds, or is refused whole with a ContentError,
// and every object it made goes again.
#include "FuzzTarget.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Modules.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto quiet = eng::Log::setSink([](eng::LogLevel, std::string_view) {});
  (void)quiet;
  static eng::Engine* engine = [] {
    auto* e = new eng::Engine();
    eng::installInputModule(*e);
    eng::installPhysicsModule(*e);
    registerGameTypes();
    return e;
  }();
  const eng::Json tree = eng::Json::parse(fuzz::text(data, size), nullptr, false);
  if (tree.is_discarded()) return 0;
  try {
    if (tree.is_object() && tree.contains("objects") && tree["objects"].is_array()) {
      // A scene: each root on its own, as a scene load builds them.
      for (const eng::Json& node : tree["objects"]) {
        try {
          engine->instantiateJson(node, nullptr, "fuzz");
        } catch (const eng::ContentError&) {
        }
      }
    } else {
      engine->instantiateJson(tree, nullptr, "fuzz");
    }
  } catch (const eng::ContentError&) {
  }
  for (eng::GameObject* root : engine->rootObjects()) engine->destroyImmediate(root);
  return 0;
}
