#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <string>
#include <string_view>

namespace eng {

class Resources;

// Pictures by resource path ("Sprites/Wheel/disc" is Sprites/Wheel/disc.png under the asset
// roots), each read once. Sizes are known even before a renderer exists, so bounds and
// visibility work in runs that never draw; the texture itself is made on first draw.
class TextureCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool missing = false;
    bool textureTried = false;  // a texture was asked of the renderer (it may have refused)
  };

  explicit TextureCache(Resources& resources) : resources_(resources) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Null for an empty path or a picture that is not there (logged once).
  const Entry* find(std::string_view resourcePath);
  // As find(), and makes the texture when a renderer is set.
  SDL_Texture* texture(std::string_view resourcePath);

  // Textures belong to one SDL renderer; changing it drops them all.
  void setRenderer(SDL_Renderer* renderer);
  void clear();
  std::size_t size() const { return entries_.size(); }

 private:
  Entry& load(std::string_view resourcePath);

  Resources& resources_;
  SDL_Renderer* renderer_ = nullptr;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace eng
