#include "engine/render/TextureCache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {

namespace {

// Decoding threads for a preload: enough to hide the decoding of a scene's pictures behind
// one another without taking every core of a phone. Each frees what SDL keeps for it (the
// text of a failed read) before it ends: SDL does so only for threads it started itself.
constexpr unsigned kMostDecoders = 4;

// The size in a PNG's header (its first chunk, IHDR), without decoding the picture.
bool pngSize(const std::string& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P',  'N',  'G',
                                                           '\r', '\n', 0x1A, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return false;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
  auto big = [&](int at) {
    return static_cast<std::uint32_t>(head[at]) << 24 |
           static_cast<std::uint32_t>(head[at + 1]) << 16 |
           static_cast<std::uint32_t>(head[at + 2]) << 8 | static_cast<std::uint32_t>(head[at + 3]);
  };
  const std::uint32_t w = big(16), h = big(20);
  if (w == 0 || h == 0 || w > 1u << 24 || h > 1u << 24) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

SDL_Surface* reducePicture(SDL_Surface* source, int n) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  const int w = (argb->w + n - 1) / n, h = (argb->h + n - 1) / n;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) {
    SDL_FreeSurface(argb);
    return nullptr;
  }
  SDL_LockSurface(argb);
  SDL_LockSurface(out);
  for (int y = 0; y < h; ++y) {
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < w; ++x) {
      std::uint64_t a = 0, r = 0, g = 0, b = 0, count = 0;
      for (int sy = y * n; sy < std::min(argb->h, (y + 1) * n); ++sy) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          sy * argb->pitch);
        for (int sx = x * n; sx < std::min(argb->w, (x + 1) * n); ++sx) {
          const Uint32 p = row[sx];
          const std::uint64_t pa = p >> 24;
          a += pa;
          r += pa * ((p >> 16) & 0xFF);
          g += pa * ((p >> 8) & 0xFF);
          b += pa * (p & 0xFF);
          ++count;
        }
      }
      Uint32 pixel = 0;
      if (a > 0) {
        const auto channel = [a](std::uint64_t sum) {
          return static_cast<Uint32>((sum + a / 2) / a);
        };
        pixel = static_cast<Uint32>((a + count / 2) / count) << 24 | channel(r) << 16 |
                channel(g) << 8 | channel(b);
      }
      dst[x] = pixel;
    }
  }
  SDL_UnlockSurface(out);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return out;
}

// What one picture's file gave: made on any thread, turned into an entry on the main one
// (textures, the log and the load listener are the main thread's).
struct TextureCache::Decoded {
  std::string file;
  SDL_Surface* surface = nullptr;
  int width = 0;
  int height = 0;
  bool found = false;
  bool readable = false;
  std::string error;
};

// Pictures being decoded ahead of the renderer: each thread takes the next path and writes
// only its own slot; they are read once every thread is joined.
struct TextureCache::Ahead {
  std::vector<std::string> paths;
  std::vector<Decoded> decoded;
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  int reduction = 1;
};

TextureCache::TextureCache(Resources& resources) : resources_(resources) {}

TextureCache::~TextureCache() {
  dropAhead();
  clear();
}

void TextureCache::decodeAhead(const std::vector<std::string>& resourcePaths, int reduction) {
  dropAhead();
  auto ahead = std::make_unique<Ahead>();
  for (const std::string& path : resourcePaths) {
    if (path.empty() || entries_.count(path) ||
        std::find(ahead->paths.begin(), ahead->paths.end(), path) != ahead->paths.end()) {
      continue;
    }
    ahead->paths.push_back(path);
  }
  if (ahead->paths.empty()) return;
  ahead->decoded.resize(ahead->paths.size());
  ahead->reduction = std::max(1, reduction);
  // The PNG reader sets itself up on first use; done here, before any decoding thread.
  IMG_Init(IMG_INIT_PNG);
  Ahead& a = *ahead;
  auto work = [this, &a] {
    for (std::size_t i = a.next++; i < a.paths.size(); i = a.next++) {
      a.decoded[i] = decode(a.paths[i], true, a.reduction);
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min<std::size_t>(a.paths.size(), std::min(cores, kMostDecoders));
  for (std::size_t i = 0; i < threads; ++i) {
    a.threads.emplace_back([work] {
      work();
      SDL_TLSCleanup();
    });
  }
  ahead_ = std::move(ahead);
}

void TextureCache::takeAhead() {
  if (!ahead_ || !renderer_) return;
  std::unique_ptr<Ahead> ahead = std::move(ahead_);
  for (std::thread& t : ahead->threads) t.join();
  for (std::size_t i = 0; i < ahead->paths.size(); ++i) {
    Decoded& d = ahead->decoded[i];
    if (ahead->reduction == reduction_ && !entries_.count(ahead->paths[i])) {
      install(ahead->paths[i], d);
    } else if (d.surface) {
      SDL_FreeSurface(d.surface);
      d.surface = nullptr;
    }
  }
}

void TextureCache::dropAhead() {
  if (!ahead_) return;
  for (std::thread& t : ahead_->threads) t.join();
  for (Decoded& d : ahead_->decoded) {
    if (d.surface) SDL_FreeSurface(d.surface);
  }
  ahead_.reset();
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
  // The PNG reader sets itself up on first use; done here, before any decoding thread.
  if (renderer_) IMG_Init(IMG_INIT_PNG);
}

void TextureCache::setReduction(int reduction) {
  reduction = std::max(1, reduction);
  if (reduction == reduction_) return;
  reduction_ = reduction;
  std::vector<std::string> made;
  for (auto& [path, e] : entries_) {
    if (e.texture) made.push_back(path);
  }
  clear();
  preload(made);
}

TextureCache::Decoded TextureCache::decode(std::string_view resourcePath, bool pixels,
                                           int reduction) const {
  Decoded d;
  const auto file = resources_.find(resourcePath, {".png"});
  if (!file) return d;
  d.found = true;
  d.file = file->string();
  if (!pixels) {
    d.readable = pngSize(d.file, d.width, d.height);
    if (!d.readable) d.error = "not a PNG file";
    return d;
  }
  SDL_Surface* surface = IMG_Load(d.file.c_str());
  if (!surface) {
    d.error = IMG_GetError();
    return d;
  }
  d.readable = true;
  d.width = surface->w;
  d.height = surface->h;
  // A picture that does not fill even one block stays whole.
  if (reduction > 1 && surface->w >= reduction && surface->h >= reduction) {
    if (SDL_Surface* reduced = reducePicture(surface, reduction)) {
      SDL_FreeSurface(surface);
      surface = reduced;
    }
  }
  d.surface = surface;
  return d;
}

TextureCache::Entry& TextureCache::install(std::string_view resourcePath, Decoded& d) {
  Entry& e = entries_[std::string(resourcePath)];
  if (!d.found) {
    e.missing = true;
    Log::warning("no picture \"" + std::string(resourcePath) + "\"");
    return e;
  }
  resources_.noteLoad(d.surface ? "picture" : "picture size", resourcePath);
  if (!d.readable) {
    e.missing = true;
    Log::warning("cannot read picture \"" + d.file + "\": " + d.error);
    return e;
  }
  e.width = d.width;
  e.height = d.height;
  if (d.surface && renderer_) {
    e.textureTried = true;
    e.texture = SDL_CreateTextureFromSurface(renderer_, d.surface);
    if (e.texture) {
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    } else {
      // Too large for the device, say: drawn as nothing, and not read again every frame.
      Log::warning("cannot make a texture of \"" + d.file + "\": " + SDL_GetError());
    }
  }
  if (d.surface) SDL_FreeSurface(d.surface);
  d.surface = nullptr;
  return e;
}

TextureCache::Entry& TextureCache::load(std::string_view resourcePath) {
  if (ahead_) takeAhead();
  auto it = entries_.find(resourcePath);
  if (it != entries_.end()) return it->second;
  Decoded d = decode(resourcePath, renderer_ != nullptr, reduction_);
  return install(resourcePath, d);
}

void TextureCache::preload(const std::vector<std::string>& resourcePaths) {
  takeAhead();
  std::vector<std::string> todo;
  for (const std::string& path : resourcePaths) {
    if (path.empty() || std::find(todo.begin(), todo.end(), path) != todo.end()) continue;
    auto it = entries_.find(path);
    if (it == entries_.end()) {
      todo.push_back(path);
    } else if (renderer_ && !it->second.missing && !it->second.textureTried) {
      // Known by size from before the renderer: its pixels are wanted now.
      entries_.erase(it);
      todo.push_back(path);
    }
  }
  if (todo.empty()) return;
  std::vector<Decoded> decoded(todo.size());
  std::atomic<std::size_t> next{0};
  const bool pixels = renderer_ != nullptr;
  auto work = [&] {
    for (std::size_t i = next++; i < todo.size(); i = next++) {
      decoded[i] = decode(todo[i], pixels, reduction_);
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers =
      pixels ? std::min<std::size_t>(todo.size(), std::min(cores, kMostDecoders)) - 1 : 0;
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) {
    threads.emplace_back([&work] {
      work();
      SDL_TLSCleanup();
    });
  }
  work();
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < todo.size(); ++i) install(todo[i], decoded[i]);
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
