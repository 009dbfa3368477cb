#include "engine/render/TextureCache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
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

// Where a picture's pixels are: a file of its own or a rectangle of a density's file.
struct TextureCache::Located {
  bool found = false;
  bool built = false;  // from a density's index: taken as it is, never reduced
  std::string file;
  std::string name;  // what the load report calls the read: the path, or the density's file
  int width = 0, height = 0;
  bool sized = false;  // width and height are known (a built picture's, or a header read)
  std::string error;
  IndexLine line;
};

// What one file gave: made on any thread, turned into a texture on the main one (textures, the
// log and the load listener are the main thread's).
struct TextureCache::Decoded {
  SDL_Surface* surface = nullptr;
  bool readable = false;
  bool built = false;
  int reduction = 1;
  std::string name;
  std::string error;
};

// Files being decoded ahead of the renderer: each thread takes the next one and writes only
// its own slot; they are read once every thread is joined.
struct TextureCache::Ahead {
  std::vector<Located> files;
  std::vector<Decoded> decoded;
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
};

TextureCache::TextureCache(Resources& resources) : resources_(resources) {}

TextureCache::~TextureCache() {
  dropAhead();
  clear();
}

int TextureCache::densityFor(int shownHeight) {
  // 1x is 960 pixels tall; a density is good up to a twentieth more than that.
  const int shown = std::max(1, shownHeight);
  for (int d = 1; d < kMostDensity; ++d) {
    if (shown * 20 <= d * 960 * 21) return d;
  }
  return kMostDensity;
}

const std::map<std::string, TextureCache::IndexLine, std::less<>>& TextureCache::index(
    int density) {
  auto [it, fresh] = indexes_.try_emplace(density);
  if (!fresh) return it->second;
  const std::string folder = std::to_string(density) + "x";
  const auto file = resources_.find(folder + "/pictures", {".txt"});
  if (!file) return it->second;
  std::ifstream in(*file);
  const std::filesystem::path dir = file->parent_path();
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    std::string resource, relative;
    IndexLine line;
    if (!(words >> resource >> line.width >> line.height >> relative >> line.x >> line.y >>
          line.w >> line.h >> line.fileWidth >> line.fileHeight) ||
        line.w <= 0 || line.h <= 0 || line.fileWidth <= 0 || line.fileHeight <= 0 ||
        !Resources::isSafePath(relative)) {
      Log::warning("bad line in \"" + file->string() + "\": " + text);
      continue;
    }
    line.file = (dir / relative).string();
    it->second.emplace(std::move(resource), std::move(line));
  }
  return it->second;
}

TextureCache::Located TextureCache::locate(std::string_view resourcePath, int density,
                                           bool header) {
  Located where;
  if (const auto file = resources_.find(resourcePath, {".png"})) {
    where.found = true;
    where.file = file->string();
    where.name = std::string(resourcePath);
    if (!header) return where;
    // The header alone; with a renderer it is part of reading the picture.
    if (!renderer_) resources_.noteLoad("picture size", resourcePath);
    where.sized = pngSize(where.file, where.width, where.height);
    return where;
  }
  const auto& lines = index(density);
  const auto it = lines.find(resourcePath);
  if (it == lines.end()) return where;
  where.found = true;
  where.built = true;
  where.sized = true;
  where.line = it->second;
  where.file = it->second.file;
  where.width = it->second.width;
  where.height = it->second.height;
  const std::filesystem::path f(where.file);
  where.name = std::to_string(density) + "x/" + f.parent_path().filename().string() + "/" +
               f.stem().string();
  return where;
}

void TextureCache::decodeAhead(const std::vector<std::string>& resourcePaths, int reduction,
                               int density) {
  dropAhead();
  auto ahead = std::make_unique<Ahead>();
  reduction = std::max(1, reduction);
  for (const std::string& path : resourcePaths) {
    if (path.empty() || entries_.count(path)) continue;
    // The pixels alone: sizes are read when the pictures are installed.
    Located where = locate(path, density, false);
    if (!where.found || sources_.count(where.file)) continue;
    const bool listed = std::any_of(ahead->files.begin(), ahead->files.end(),
                                    [&](const Located& l) { return l.file == where.file; });
    if (!listed) ahead->files.push_back(std::move(where));
  }
  if (ahead->files.empty()) return;
  ahead->decoded.resize(ahead->files.size());
  // The PNG reader sets itself up on first use; done here, before any decoding thread.
  IMG_Init(IMG_INIT_PNG);
  Ahead& a = *ahead;
  auto work = [&a, reduction] {
    for (std::size_t i = a.next++; i < a.files.size(); i = a.next++) {
      a.decoded[i] = decode(a.files[i], reduction);
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min<std::size_t>(a.files.size(), std::min(cores, kMostDecoders));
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
  for (std::size_t i = 0; i < ahead->files.size(); ++i) {
    Decoded& d = ahead->decoded[i];
    // A built file is one density's, so it is what the window takes if its path is asked for;
    // a picture of its own must have been reduced as the window reduces.
    if ((d.built || d.reduction == reduction_) && !sources_.count(ahead->files[i].file)) {
      upload(ahead->files[i].file, d);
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
  for (auto& [file, source] : sources_) {
    if (source.texture) SDL_DestroyTexture(source.texture);
  }
  sources_.clear();
  entries_.clear();
}

void TextureCache::setRenderer(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  clear();
  renderer_ = renderer;
  // The PNG reader sets itself up on first use; done here, before any decoding thread.
  if (renderer_) IMG_Init(IMG_INIT_PNG);
}

void TextureCache::remake() {
  std::vector<std::string> made;
  for (auto& [path, e] : entries_) {
    if (e.texture) made.push_back(path);
  }
  clear();
  preload(made);
}

void TextureCache::setReduction(int reduction) {
  reduction = std::max(1, reduction);
  if (reduction == reduction_) return;
  reduction_ = reduction;
  remake();
}

void TextureCache::setDensity(int density) {
  density = std::clamp(density, 1, kMostDensity);
  if (density == density_) return;
  density_ = density;
  remake();
}

TextureCache::Decoded TextureCache::decode(const Located& where, int reduction) {
  Decoded d;
  d.built = where.built;
  d.reduction = where.built ? 1 : reduction;
  d.name = where.name;
  SDL_Surface* surface = IMG_Load(where.file.c_str());
  if (!surface) {
    d.error = IMG_GetError();
    return d;
  }
  d.readable = true;
  // A picture that does not fill even one block stays whole.
  if (d.reduction > 1 && surface->w >= d.reduction && surface->h >= d.reduction) {
    if (SDL_Surface* reduced = reducePicture(surface, d.reduction)) {
      SDL_FreeSurface(surface);
      surface = reduced;
    }
  }
  // Every texture in one format (the one SDL's GL renderers take without a copy): a GL driver
  // that compiles a program per texture format it draws from would otherwise start several
  // for the pictures of one frame.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
      SDL_FreeSurface(surface);
      surface = argb;
    }
  }
  d.surface = surface;
  return d;
}

void TextureCache::upload(const std::string& file, Decoded& d) {
  Source& source = sources_[file];
  source.readable = d.readable;
  // A file that is there but cannot be read was still looked at.
  resources_.noteLoad(d.surface ? "picture" : "picture size", d.name);
  if (!d.readable) {
    Log::warning("cannot read picture \"" + file + "\": " + d.error);
    return;
  }
  if (d.surface && renderer_) {
    source.texture = SDL_CreateTextureFromSurface(renderer_, d.surface);
    if (source.texture) {
      SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(source.texture, SDL_ScaleModeLinear);
    } else {
      // Too large for the device, say: drawn as nothing, and not read again every frame.
      Log::warning("cannot make a texture of \"" + file + "\": " + SDL_GetError());
    }
  }
  if (d.surface) SDL_FreeSurface(d.surface);
  d.surface = nullptr;
}

TextureCache::Entry& TextureCache::install(std::string_view resourcePath, const Located& where) {
  Entry& e = entries_[std::string(resourcePath)];
  e = Entry{};
  if (!where.found) {
    e.missing = true;
    Log::warning("no picture \"" + std::string(resourcePath) + "\"");
    return e;
  }
  if (renderer_) {
    const auto source = sources_.find(where.file);
    if (source != sources_.end()) {
      e.textureTried = true;
      e.texture = source->second.texture;
      if (!source->second.readable) {
        e.missing = true;  // said when it was read
        return e;
      }
    }
  }
  if (!where.sized) {
    e.missing = true;
    Log::warning("cannot read picture \"" + where.file + "\": not a PNG file");
    return e;
  }
  e.width = where.width;
  e.height = where.height;
  if (where.built) {
    const IndexLine& l = where.line;
    e.u0 = static_cast<float>(l.x) / static_cast<float>(l.fileWidth);
    e.v0 = static_cast<float>(l.y) / static_cast<float>(l.fileHeight);
    e.u1 = static_cast<float>(l.x + l.w) / static_cast<float>(l.fileWidth);
    e.v1 = static_cast<float>(l.y + l.h) / static_cast<float>(l.fileHeight);
    e.textureWidth =
        static_cast<float>(l.fileWidth) * static_cast<float>(e.width) / static_cast<float>(l.w);
    e.textureHeight =
        static_cast<float>(l.fileHeight) * static_cast<float>(e.height) / static_cast<float>(l.h);
  } else {
    e.textureWidth = static_cast<float>(e.width);
    e.textureHeight = static_cast<float>(e.height);
  }
  return e;
}

void TextureCache::preload(const std::vector<std::string>& resourcePaths) {
  takeAhead();
  std::vector<std::pair<std::string, Located>> todo;
  for (const std::string& path : resourcePaths) {
    if (path.empty() ||
        std::any_of(todo.begin(), todo.end(), [&](const auto& t) { return t.first == path; })) {
      continue;
    }
    auto it = entries_.find(path);
    if (it != entries_.end() && (it->second.missing || !renderer_ || it->second.textureTried)) {
      continue;
    }
    // New, or known by size from before the renderer: its pixels are wanted now.
    todo.emplace_back(path, locate(path, density_));
  }
  if (todo.empty()) return;
  std::vector<const Located*> files;
  if (renderer_) {
    // A named reference, not a structured binding: clang 14 cannot capture a binding in a
    // lambda, and the fuzz build uses clang.
    for (const auto& item : todo) {
      const Located& where = item.second;
      if (!where.found || sources_.count(where.file)) continue;
      const bool listed = std::any_of(files.begin(), files.end(),
                                      [&](const Located* l) { return l->file == where.file; });
      if (!listed) files.push_back(&where);
    }
  }
  std::vector<Decoded> decoded(files.size());
  std::atomic<std::size_t> next{0};
  const int reduction = reduction_;
  auto work = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++) {
      decoded[i] = decode(*files[i], reduction);
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers =
      files.empty() ? 0 : std::min<std::size_t>(files.size(), std::min(cores, kMostDecoders)) - 1;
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
  for (std::size_t i = 0; i < files.size(); ++i) upload(files[i]->file, decoded[i]);
  for (const auto& [path, where] : todo) install(path, where);
}

TextureCache::Entry& TextureCache::load(std::string_view resourcePath) {
  if (ahead_) takeAhead();
  auto it = entries_.find(resourcePath);
  if (it != entries_.end() && (it->second.missing || !renderer_ || it->second.textureTried)) {
    return it->second;
  }
  preload({std::string(resourcePath)});
  return entries_.find(resourcePath)->second;
}

const TextureCache::Entry* TextureCache::find(std::string_view resourcePath) {
  if (resourcePath.empty()) return nullptr;
  const Entry& e = load(resourcePath);
  return e.missing ? nullptr : &e;
}

bool TextureCache::has(std::string_view resourcePath) {
  if (resourcePath.empty()) return false;
  return entries_.count(resourcePath) ? !entries_.find(resourcePath)->second.missing
                                      : resources_.find(resourcePath, {".png"}).has_value() ||
                                            index(density_).count(resourcePath) > 0;
}

std::vector<std::string> TextureCache::listBuilt(std::string_view folder) {
  std::vector<std::string> found;
  const std::string prefix = std::string(folder) + "/";
  for (const auto& [path, line] : index(density_)) {
    if (path.starts_with(prefix) && path.find_first_of("/#", prefix.size()) == std::string::npos) {
      found.push_back(path);
    }
  }
  return found;
}

std::vector<std::string> TextureCache::builtTopFolders() {
  std::vector<std::string> folders;
  for (const auto& [path, line] : index(density_)) {
    const std::string top = path.substr(0, path.find('/'));
    if (path.find('/') != std::string::npos &&
        std::find(folders.begin(), folders.end(), top) == folders.end()) {
      folders.push_back(top);
    }
  }
  return folders;
}

const TextureCache::Entry* TextureCache::findIfThere(std::string_view resourcePath) {
  if (resourcePath.empty()) return nullptr;
  if (!entries_.count(resourcePath) && !locate(resourcePath, density_).found) {
    entries_[std::string(resourcePath)].missing = true;
    return nullptr;
  }
  return find(resourcePath);
}

SDL_Texture* TextureCache::texture(std::string_view resourcePath) {
  const Entry* e = find(resourcePath);
  return e ? e->texture : nullptr;
}

}  // namespace eng
