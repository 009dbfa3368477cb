#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Resources;

// Pictures by resource path ("Sprites/Wheel/disc"), each decoded once and shared by everything
// that draws it. Sizes are known even before a renderer exists (from the index or the file's
// header, without decoding), so bounds and visibility work in runs that never draw; with a
// renderer the texture is made when the picture is first asked for, or ahead of time by
// preload().
//
// The game's own pictures are made at build time at three densities (1x, 2x and 3x of the
// 540 x 960 design) and most of them packed into atlases; "<N>x/pictures.txt" lists where each
// one is. A window takes the density it shows (setDensity), so a picture is read at the size it
// is drawn at and never shrunk at start. A picture's size (width, height) is the same at every
// density, in pixels of the 1080 x 1920 screen the art is drawn for, so world sizes, sprite
// rectangles and slices do not change; only the texture does. Several pictures may share one
// texture: the entry says where in it each one is.
//
// A PNG file at the picture's own path under an asset root ("Sprites/Test/halves.png") is taken
// before the densities: content a test or a modder brings. Such a picture may be kept smaller
// than its file: with a reduction of n, every n x n block of pixels becomes one.
class TextureCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // shared with the other pictures of its atlas
    int width = 0;                   // the picture's own size, whatever the texture's
    int height = 0;
    // Where the picture lies in its texture, in SDL's texture coordinates (0 to 1, v down from
    // the top), and the whole texture's size in the picture's own pixels.
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    bool missing = false;
    bool textureTried = false;  // a texture was asked of the renderer (it may have refused)

    // The texture coordinates of (u, v) across the picture (0 to 1 each).
    float u(float across) const { return u0 + across * (u1 - u0); }
    float v(float down) const { return v0 + down * (v1 - v0); }
  };

  explicit TextureCache(Resources& resources);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Null for an empty path or a picture that is not there (logged once).
  const Entry* find(std::string_view resourcePath);
  // As find(), but a picture that is not there is no news (nothing logged): for pictures that
  // only some content has, such as a sprite's mask.
  const Entry* findIfThere(std::string_view resourcePath);
  // Whether there is such a picture, of its own or built, without reading it.
  bool has(std::string_view resourcePath);
  // The built pictures directly in `folder` ("Sprites/Bottle"), sorted, and the first folders
  // of every built picture's path ("Sprites"): what a scene's preload looks up paths in.
  std::vector<std::string> listBuilt(std::string_view folder);
  std::vector<std::string> builtTopFolders();
  // As find(), and makes the texture when a renderer is set.
  SDL_Texture* texture(std::string_view resourcePath);

  // Reads every picture of `resourcePaths` that is not read yet, decoding on several threads
  // at once, and makes their textures; returns when all are done. Without a renderer only
  // their sizes are read.
  void preload(const std::vector<std::string>& resourcePaths);
  // Starts decoding `resourcePaths` at `density` (and a reduction of `reduction` for pictures
  // of their own) on threads of their own and returns at once: the pictures a first scene
  // shows can be decoded while the graphics driver starts. Once a renderer is set, the next
  // preload() or picture asked for takes what they made (waiting for any still at work) where
  // it is still what the window needs; the rest is dropped and read again as usual.
  void decodeAhead(const std::vector<std::string>& resourcePaths, int reduction, int density = 1);

  // Textures belong to one SDL renderer; changing it drops them all.
  void setRenderer(SDL_Renderer* renderer);
  // Keeps pictures of their own at 1 / `reduction` of their size (1: whole), and takes the
  // built pictures at `density`. Textures made otherwise are made again at once, so no draw
  // finds one missing.
  void setReduction(int reduction);
  int reduction() const { return reduction_; }
  void setDensity(int density);
  int density() const { return density_; }
  // The density of the built pictures for a screen that shows the game `shownHeight` pixels
  // tall: the smallest that is never drawn more than a twentieth larger than it is made
  // (1x is 960 pixels tall), 3x at most.
  static int densityFor(int shownHeight);
  static constexpr int kMostDensity = 3;

  void clear();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Located;
  struct Decoded;
  struct Ahead;
  struct Source {
    SDL_Texture* texture = nullptr;
    bool readable = false;
  };
  struct IndexLine {
    std::string file;
    int width = 0, height = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int fileWidth = 0, fileHeight = 0;
  };
  // Where a picture's pixels are, read on the main thread; decoding is then a file's.
  Located locate(std::string_view resourcePath, int density, bool header = true);
  const std::map<std::string, IndexLine, std::less<>>& index(int density);
  static Decoded decode(const Located& where, int reduction);
  void upload(const std::string& file, Decoded& decoded);
  Entry& install(std::string_view resourcePath, const Located& where);
  // Installs what decodeAhead() made, once there is a renderer to take it.
  void takeAhead();
  void dropAhead();
  void remake();
  Entry& load(std::string_view resourcePath);

  Resources& resources_;
  SDL_Renderer* renderer_ = nullptr;
  int reduction_ = 1;
  int density_ = 1;
  std::map<std::string, Entry, std::less<>> entries_;
  std::map<std::string, Source, std::less<>> sources_;  // by file
  std::map<int, std::map<std::string, IndexLine, std::less<>>> indexes_;
  std::unique_ptr<Ahead> ahead_;
};

// `source` made `n` times smaller each way, every n x n block averaged with its colours
// weighted by their opacity (so transparent pixels do not darken the edges); a block cut off
// by the border averages what is there. A new ARGB8888 surface, or null when out of memory.
SDL_Surface* reducePicture(SDL_Surface* source, int n);

}  // namespace eng
