#include "engine/render/TextureCache.h"

#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {

TextureCache::~TextureCache() {
  clear();
}

void TextureCache::clear() {
  for (auto& [path, e] : entries_) {
    if (e.texture) SDL_DestroyTexture(e.texture);
  }
  entries_.clear();
}

void TextureCache::setRenderer(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  clear();
  renderer_ = renderer;
}

TextureCache::Entry& TextureCache::load(std::string_view resourcePath) {
  auto it = entries_.find(resourcePath);
  if (it != entries_.end()) return it->second;
  Entry& e = entries_[std::string(resourcePath)];
  const auto file = resources_.find(resourcePath, {".png"});
  if (!file) {
    e.missing = true;
    Log::warning("no picture \"" + std::string(resourcePath) + "\"");
    return e;
  }
  resources_.noteLoad("picture", resourcePath);
  SDL_Surface* surface = IMG_Load(file->string().c_str());
  if (!surface) {
    e.missing = true;
    Log::warning("cannot read picture \"" + file->string() + "\": " + IMG_GetError());
    return e;
  }
  e.width = surface->w;
  e.height = surface->h;
  if (renderer_) {
    e.textureTried = true;
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (e.texture) {
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    } else {
      // Too large for the device, say: drawn as nothing, and not read again every frame.
      Log::warning("cannot make a texture of \"" + file->string() + "\": " + SDL_GetError());
    }
  }
  SDL_FreeSurface(surface);
  return e;
}

const TextureCache::Entry* TextureCache::find(std::string_view resourcePath) {
  if (resourcePath.empty()) return nullptr;
  Entry& e = load(resourcePath);
  return e.missing ? nullptr : &e;
}

SDL_Texture* TextureCache::texture(std::string_view resourcePath) {
  if (resourcePath.empty()) return nullptr;
  Entry& e = load(resourcePath);
  if (e.missing) return nullptr;
  if (!e.texture && renderer_ && !e.textureTried) {
    // Known by size from a run without a renderer; read it again now that one exists.
    entries_.erase(entries_.find(resourcePath));
    return load(resourcePath).texture;
  }
  return e.texture;
}

}  // namespace eng
