#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace eng {

// Finds content by resource path ("Prefab/gun/handgun", "Sprites/Wheel/disc") in a list of
// roots, the first root that has the file winning. Generated content (pictures, sounds, the
// table asset) and hand-written content (prefabs, scenes) live in different roots.
class Resources {
 public:
  Resources();  // the build's generated and source asset folders

  void setRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
  void addRoot(std::filesystem::path root, bool first = false);
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // A resource path is relative, uses "/" and never climbs out of its root; anything else
  // is refused, so content cannot make the game read arbitrary files.
  static bool isSafePath(std::string_view resourcePath);

  // The file for `resourcePath` with one of `extensions` (".json", ".png", ...), if any.
  std::optional<std::filesystem::path> find(std::string_view resourcePath,
                                            const std::vector<std::string>& extensions) const;

  // The resource paths of the files with extension `ext` directly in `folder` ("Prefab/gun"),
  // over every root, sorted and each once.
  std::vector<std::string> list(std::string_view folder, std::string_view ext) const;

  // The parsed JSON of "<resourcePath>.json", cached. Throws ContentError.
  const Json& json(std::string_view resourcePath);
  void clearCache() { jsonCache_.clear(); }

  // Every read of content from disk (a template parsed, a picture or a sound decoded, a scene
  // built) is told to the listener, if one is set: that is how a timing report says what a
  // slow tick was doing.
  using LoadListener = std::function<void(std::string_view kind, std::string_view resourcePath)>;
  void setLoadListener(LoadListener listener) { loadListener_ = std::move(listener); }
  void noteLoad(std::string_view kind, std::string_view resourcePath) const {
    if (loadListener_) loadListener_(kind, resourcePath);
  }

 private:
  std::vector<std::filesystem::path> roots_;
  std::map<std::string, Json, std::less<>> jsonCache_;
  LoadListener loadListener_;
};

}  // namespace eng
