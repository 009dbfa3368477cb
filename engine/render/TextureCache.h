#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Resources;

// Pictures by resource path ("Sprites/Wheel/disc" is Sprites/Wheel/disc.png under the asset
// roots), each decoded once and shared by everything that draws it. Sizes are known even
// before a renderer exists (read from the file's header, without decoding), so bounds and
// visibility work in runs that never draw; with a renderer the texture is made when the
// picture is first asked for, or ahead of time by preload().
//
// A picture may be kept smaller than its file: with a reduction of n, every n x n block of
// pixels becomes one. Its size (width, height) stays the file's, so everything measured in
// picture pixels (world sizes, sprite rectangles, slices) is unchanged; only the texture is
// smaller.
class TextureCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;  // the picture's own size, whatever the texture's
    int height = 0;
    bool missing = false;
    bool textureTried = false;  // a texture was asked of the renderer (it may have refused)
  };

  explicit TextureCache(Resources& resources);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Null for an empty path or a picture that is not there (logged once).
  const Entry* find(std::string_view resourcePath);
  // As find(), and makes the texture when a renderer is set.
  SDL_Texture* texture(std::string_view resourcePath);

  // Reads every picture of `resourcePaths` that is not read yet, decoding on several threads
  // at once, and makes their textures; returns when all are done. Without a renderer only
  // their sizes are read.
  void preload(const std::vector<std::string>& resourcePaths);
  // Starts decoding `resourcePaths` at a reduction of `reduction` on threads of their own and
  // returns at once: the pictures a first scene shows can be decoded while the graphics
  // driver starts. Once a renderer is set, the next preload() or picture asked for takes what
  // they made (waiting for any still at work) when the reduction is still the one they were
  // decoded at; otherwise what they made is dropped and read again as usual.
  void decodeAhead(const std::vector<std::string>& resourcePaths, int reduction);

  // Textures belong to one SDL renderer; changing it drops them all.
  void setRenderer(SDL_Renderer* renderer);
  // Keeps pictures at 1 / `reduction` of their size (1: whole). Textures made at another
  // reduction are made again at once, so no draw finds one missing.
  void setReduction(int reduction);
  int reduction() const { return reduction_; }
  void clear();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Decoded;
  struct Ahead;
  Decoded decode(std::string_view resourcePath, bool pixels, int reduction) const;
  // Installs what decodeAhead() made, once there is a renderer to take it.
  void takeAhead();
  void dropAhead();
  Entry& install(std::string_view resourcePath, Decoded& decoded);
  Entry& load(std::string_view resourcePath);

  Resources& resources_;
  SDL_Renderer* renderer_ = nullptr;
  int reduction_ = 1;
  std::map<std::string, Entry, std::less<>> entries_;
  std::unique_ptr<Ahead> ahead_;
};

// `source` made `n` times smaller each way, every n x n block averaged with its colours
// weighted by their opacity (so transparent pixels do not darken the edges); a block cut off
// by the border averages what is there. A new ARGB8888 surface, or null when out of memory.
SDL_Surface* reducePicture(SDL_Surface* source, int n);

}  // namespace eng
