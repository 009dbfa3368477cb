#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/System.h"

namespace eng {

class Engine;

// Reads everything a scene can need while the scene loads, so that no tick of it waits for
// the disk: the templates its objects name, and the templates, animator controllers,
// pictures and sounds those name in turn, found by following every text value of the scene
// data that is a resource path. What the game's code makes or plays by name, which no data
// names, the game adds per scene (addSceneAssets).
class ScenePreloader : public System {
 public:
  explicit ScenePreloader(Engine& engine) : engine_(engine) {}

  void step(Phase) override {}
  Phases phases() const override { return 0; }
  void sceneChanged() override;

  // Resource paths the game's code uses in `scene` on its own; a path ending in "/" stands
  // for every template, picture and sound in that folder.
  void addSceneAssets(const std::string& scene, const std::vector<std::string>& paths);

  struct Assets {
    std::vector<std::string> templates;  // templates and other JSON content
    std::vector<std::string> pictures;
    std::vector<std::string> sounds;
    std::vector<std::string> fonts;
  };
  // What `scene` can need, each once, in the order found. The app asks for the first scene's
  // before the window opens; that walk is kept for the scene's own preload, which then does
  // not walk its data again.
  const Assets& collect(const std::string& scene);
  // Reads them all: templates parsed, pictures decoded into textures, sounds decoded, font
  // files read (every size then opens from their bytes).
  void preload(const std::string& scene);

 private:
  struct Walk;
  void visitJson(const Json& node, Walk& walk);
  void visitPath(const std::string& path, Walk& walk);
  bool mayBeResource(const std::string& text);

  Engine& engine_;
  std::map<std::string, std::vector<std::string>> sceneAssets_;
  std::set<std::string> topFolders_;  // the asset roots' first-level folders
  std::string collectedScene_;        // whose assets collected_ holds, until its preload
  Assets collected_;
  bool foldersRead_ = false;
};

}  // namespace eng
