#include "engine/app/ScenePreloader.h"

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {

struct ScenePreloader::Walk {
  Assets assets;
  std::set<std::string> seen;
};

void ScenePreloader::addSceneAssets(const std::string& scene,
                                    const std::vector<std::string>& paths) {
  auto& list = sceneAssets_[scene];
  list.insert(list.end(), paths.begin(), paths.end());
  collectedScene_.clear();
}

bool ScenePreloader::mayBeResource(const std::string& text) {
  // Most text values are names, colours or paths of child objects: only a path under one of
  // the roots' folders is looked up on disk.
  if (!foldersRead_) {
    foldersRead_ = true;
    for (const auto& root : engine_.resources().roots()) {
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        if (entry.is_directory(ec)) topFolders_.insert(entry.path().filename().string());
      }
    }
    // The built pictures live in the folders of their densities, under their own paths.
    if (auto* render = engine_.system<RenderSystem>()) {
      for (std::string& top : render->textures().builtTopFolders()) topFolders_.insert(top);
    }
  }
  const std::size_t slash = text.find('/');
  return slash != std::string::npos && slash > 0 && topFolders_.count(text.substr(0, slash)) &&
         Resources::isSafePath(text.back() == '/' ? text.substr(0, text.size() - 1) : text);
}

void ScenePreloader::visitJson(const Json& node, Walk& walk) {
  if (node.is_string()) {
    const std::string& text = node.get_ref<const std::string&>();
    if (mayBeResource(text)) visitPath(text, walk);
  } else if (node.is_array() || node.is_object()) {
    // Keys name fields and child paths, never resources: only values are followed.
    for (const Json& child : node) visitJson(child, walk);
  }
}

void ScenePreloader::visitPath(const std::string& path, Walk& walk) {
  if (!walk.seen.insert(path).second) return;
  Resources& resources = engine_.resources();
  if (path.back() == '/') {
    const std::string folder = path.substr(0, path.size() - 1);
    for (const char* ext : {".json", ".png", ".wav", ".ogg"}) {
      for (const std::string& p : resources.list(folder, ext)) visitPath(p, walk);
    }
    if (auto* render = engine_.system<RenderSystem>()) {
      for (const std::string& p : render->textures().listBuilt(folder)) visitPath(p, walk);
    }
    return;
  }
  if (resources.find(path, {".json"})) {
    walk.assets.templates.push_back(path);
    try {
      visitJson(resources.json(path), walk);
    } catch (const ContentError& e) {
      // Left for the code that uses it to report where it is used.
      Log::warning(std::string("preload: ") + e.what());
    }
  } else if (RenderSystem* render = engine_.system<RenderSystem>();
             render ? render->textures().has(path) : resources.find(path, {".png"}).has_value()) {
    walk.assets.pictures.push_back(path);
  } else if (resources.find(path, {".wav", ".ogg"})) {
    walk.assets.sounds.push_back(path);
  } else if (resources.find(path, {".ttf", ".otf"})) {
    walk.assets.fonts.push_back(path);
  }
}

const ScenePreloader::Assets& ScenePreloader::collect(const std::string& scene) {
  if (!collectedScene_.empty() && collectedScene_ == scene) return collected_;
  Walk walk;
  const std::string scenePath = "Scenes/" + scene;
  walk.seen.insert(scenePath);
  visitJson(engine_.resources().json(scenePath), walk);
  if (auto it = sceneAssets_.find(scene); it != sceneAssets_.end()) {
    for (const std::string& path : it->second) visitPath(path, walk);
  }
  collected_ = std::move(walk.assets);
  collectedScene_ = scene;
  return collected_;
}

void ScenePreloader::preload(const std::string& scene) {
  const Assets& assets = collect(scene);
  if (auto* render = engine_.system<RenderSystem>()) render->textures().preload(assets.pictures);
  if (auto* audio = engine_.system<AudioSystem>()) {
    for (const std::string& sound : assets.sounds) audio->clip(sound);
  }
  if (auto* ui = engine_.system<UiSystem>()) {
    // A text that names no font takes the default one, which no data then names.
    ui->preloadFont(Text::kDefaultFont);
    for (const std::string& font : assets.fonts) ui->preloadFont(font);
  }
  // A later visit walks again: the game may have added to what the scene needs.
  collectedScene_.clear();
}

void ScenePreloader::sceneChanged() {
  preload(engine_.sceneName());
}

}  // namespace eng
