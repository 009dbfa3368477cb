// Packs the sprites rendered at one density into the atlases that assets/art/atlases.txt names,
// copies the sprites no atlas takes, and writes the index the game looks pictures up in:
//   wheelshot_atlas --manifest sprites.txt --atlases atlases.txt --parts DIR --density N --out DIR
// DIR of --parts holds <resource>.png for every manifest line, rendered at N / 2 of the
// manifest's size (the manifest is in pixels of the 1080 x 1920 screen, twice the 540 x 960
// design). The index, <out>/pictures.txt, has one line per picture:
//   resource width height file x y w h fileWidth fileHeight
// width and height are the manifest's (what the game measures sprites in); file is relative to
// <out>, and x y w h is the picture's rectangle in it, in the file's pixels from its top left.
// The same inputs always give the same bytes.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every picture keeps this many pixels of its own edge around it, so a filtered draw at its
// border reads the picture and never its neighbour.
constexpr int kPad = 2;
// The largest page: what every phone's GPU takes (GLES 2 promises no more than 2048).
constexpr int kMostPage = 2048;

struct Sprite {
  std::string resource;
  int width = 0, height = 0;  // the manifest's
};

struct Atlas {
  std::string name;
  std::vector<std::string> members;  // resource paths, or folders ending in "/"
};

struct Item {
  std::string resource;
  SDL_Surface* surface = nullptr;  // ARGB8888
  int refWidth = 0, refHeight = 0;
  int x = 0, y = 0;  // where the picture itself lands on the page
};

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what);
}

std::vector<Sprite> readManifest(const fs::path& file) {
  std::ifstream in(file);
  if (!in) fail("cannot read " + file.string());
  std::vector<Sprite> sprites;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    Sprite s;
    std::string svg;
    if (!(words >> s.resource) || s.resource[0] == '#') continue;
    if (!(words >> svg >> s.width >> s.height)) fail(file.string() + ": bad line: " + line);
    sprites.push_back(s);
  }
  return sprites;
}

void readAtlases(const fs::path& file, std::vector<Atlas>& atlases,
                 std::vector<std::string>& masks) {
  std::ifstream in(file);
  if (!in) fail("cannot read " + file.string());
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#') continue;
    if (kind == "atlas") {
      Atlas a;
      if (!(words >> a.name)) fail(file.string() + ": an atlas without a name: " + line);
      for (std::string m; words >> m;) a.members.push_back(m);
      atlases.push_back(a);
    } else if (kind == "mask") {
      for (std::string m; words >> m;) masks.push_back(m);
    } else {
      fail(file.string() + ": expected 'atlas NAME PATH...' or 'mask PATH...': " + line);
    }
  }
}

bool member(const Atlas& a, const std::string& resource) {
  for (const std::string& m : a.members) {
    if (m.back() == '/' ? resource.starts_with(m) : resource == m) return true;
  }
  return false;
}

SDL_Surface* load(const fs::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) fail("cannot read " + file.string() + ": " + IMG_GetError());
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) fail("cannot convert " + file.string() + ": " + SDL_GetError());
  return argb;
}

Uint32& at(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// White where the picture is, with its opacity: what a light drawn over the picture alone
// takes its shape from.
SDL_Surface* maskOf(SDL_Surface* picture) {
  SDL_Surface* m = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!m) fail(std::string("out of memory: ") + SDL_GetError());
  for (int y = 0; y < m->h; ++y) {
    for (int x = 0; x < m->w; ++x) at(m, x, y) |= 0x00FFFFFFu;
  }
  return m;
}

// Bottom-left on a skyline, tallest first, on a page `width` wide: each picture goes where its
// top ends lowest (leftmost of equals). The page's height, or 0 when it is taller than the
// largest page.
int place(std::vector<Item>& items, int width) {
  struct Segment {
    int x, y, w;
  };
  std::vector<Segment> sky{{0, 0, width}};
  int top = 0;
  for (Item& it : items) {
    const int w = it.surface->w + 2 * kPad, h = it.surface->h + 2 * kPad;
    if (w > width) return 0;
    int bestY = -1, bestX = 0;
    for (std::size_t i = 0; i < sky.size(); ++i) {
      if (sky[i].x + w > width) break;
      int y = 0;
      for (std::size_t j = i, covered = 0; covered < static_cast<std::size_t>(w); ++j) {
        y = std::max(y, sky[j].y);
        covered = static_cast<std::size_t>(sky[j].x + sky[j].w - sky[i].x);
      }
      if (bestY < 0 || y < bestY) {
        bestY = y;
        bestX = sky[i].x;
      }
    }
    it.x = bestX + kPad;
    it.y = bestY + kPad;
    top = std::max(top, bestY + h);
    // The new segment replaces what it covers; a segment it covers in part keeps the rest.
    std::vector<Segment> next;
    for (const Segment& seg : sky) {
      const int end = seg.x + seg.w;
      if (end <= bestX || seg.x >= bestX + w) {
        next.push_back(seg);
        continue;
      }
      if (seg.x < bestX) next.push_back({seg.x, seg.y, bestX - seg.x});
      if (seg.x <= bestX) next.push_back({bestX, bestY + h, w});
      if (end > bestX + w) next.push_back({bestX + w, seg.y, end - bestX - w});
    }
    sky.clear();
    for (const Segment& seg : next) {
      if (!sky.empty() && sky.back().y == seg.y && sky.back().x + sky.back().w == seg.x) {
        sky.back().w += seg.w;
      } else {
        sky.push_back(seg);
      }
    }
  }
  const int height = (top + 3) / 4 * 4;
  return height <= kMostPage ? height : 0;
}

// The narrowest power-of-two width that gives the smallest page.
void pack(const std::string& name, std::vector<Item>& items, int& pageWidth, int& pageHeight) {
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.surface->h != b.surface->h) return a.surface->h > b.surface->h;
    if (a.surface->w != b.surface->w) return a.surface->w > b.surface->w;
    return a.resource < b.resource;
  });
  long best = 0;
  for (int width = 64; width <= kMostPage; width *= 2) {
    const int height = place(items, width);
    if (height == 0) continue;
    const long area = static_cast<long>(width) * height;
    if (best == 0 || area < best) {
      best = area;
      pageWidth = width;
      pageHeight = height;
    }
  }
  if (best == 0) {
    fail("atlas " + name + " does not fit a " + std::to_string(kMostPage) + " x " +
         std::to_string(kMostPage) + " page: split it in assets/art/atlases.txt");
  }
  place(items, pageWidth);
}

void draw(SDL_Surface* page, const Item& it) {
  const SDL_Surface* s = it.surface;
  for (int y = -kPad; y < s->h + kPad; ++y) {
    const int sy = std::clamp(y, 0, s->h - 1);
    for (int x = -kPad; x < s->w + kPad; ++x) {
      const int sx = std::clamp(x, 0, s->w - 1);
      at(page, it.x + x, it.y + y) = at(const_cast<SDL_Surface*>(s), sx, sy);
    }
  }
}

struct Options {
  fs::path manifest, atlases, parts, out;
  int density = 0;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--manifest") {
      o.manifest = value;
    } else if (key == "--atlases") {
      o.atlases = value;
    } else if (key == "--parts") {
      o.parts = value;
    } else if (key == "--out") {
      o.out = value;
    } else if (key == "--density") {
      o.density = std::stoi(value);
    } else {
      fail("unknown option " + key);
    }
  }
  if (o.manifest.empty() || o.atlases.empty() || o.parts.empty() || o.out.empty() ||
      o.density <= 0) {
    fail("usage: wheelshot_atlas --manifest FILE --atlases FILE --parts DIR --density N --out DIR");
  }
  return o;
}

void run(const Options& o) {
  const std::vector<Sprite> sprites = readManifest(o.manifest);
  std::vector<Atlas> atlases;
  std::vector<std::string> masks;
  readAtlases(o.atlases, atlases, masks);
  std::map<std::string, Sprite> byPath;
  for (const Sprite& s : sprites) byPath[s.resource] = s;
  for (const std::string& m : masks) {
    if (!byPath.count(m)) fail(o.atlases.string() + ": a mask of " + m + ", which is no sprite");
  }

  std::ostringstream index;
  index << "# resource width height file x y w h fileWidth fileHeight\n";
  std::map<std::string, std::vector<Item>> packed;
  for (const Sprite& s : sprites) {
    const fs::path part = o.parts / (s.resource + ".png");
    const Atlas* home = nullptr;
    for (const Atlas& a : atlases) {
      if (member(a, s.resource)) {
        home = &a;
        break;
      }
    }
    const bool masked = std::find(masks.begin(), masks.end(), s.resource) != masks.end();
    if (!home) {
      if (masked) fail(s.resource + " has a mask but is in no atlas");
      // Too large for an atlas page at some density, or drawn repeated: a file of its own.
      const fs::path to = o.out / (s.resource + ".png");
      fs::create_directories(to.parent_path());
      fs::copy_file(part, to, fs::copy_options::overwrite_existing);
      SDL_Surface* p = load(part);
      index << s.resource << ' ' << s.width << ' ' << s.height << ' ' << s.resource << ".png 0 0 "
            << p->w << ' ' << p->h << ' ' << p->w << ' ' << p->h << '\n';
      SDL_FreeSurface(p);
      continue;
    }
    Item it{s.resource, load(part), s.width, s.height};
    if (masked)
      packed[home->name].push_back({s.resource + "#mask", maskOf(it.surface), s.width, s.height});
    packed[home->name].push_back(it);
  }

  for (auto& [name, items] : packed) {
    int w = 0, h = 0;
    pack(name, items, w, h);
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!page) fail(std::string("out of memory: ") + SDL_GetError());
    SDL_FillRect(page, nullptr, 0);
    const std::string file = "Atlas/" + name + ".png";
    std::vector<const Item*> sorted;
    for (const Item& it : items) {
      draw(page, it);
      sorted.push_back(&it);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const Item* a, const Item* b) { return a->resource < b->resource; });
    for (const Item* it : sorted) {
      index << it->resource << ' ' << it->refWidth << ' ' << it->refHeight << ' ' << file << ' '
            << it->x << ' ' << it->y << ' ' << it->surface->w << ' ' << it->surface->h << ' ' << w
            << ' ' << h << '\n';
    }
    fs::create_directories(o.out / "Atlas");
    const fs::path to = o.out / file;
    const std::string tmp = to.string() + ".tmp";
    if (IMG_SavePNG(page, tmp.c_str()) != 0) fail("cannot write " + tmp + ": " + IMG_GetError());
    fs::rename(tmp, to);
    SDL_FreeSurface(page);
    for (Item& it : items) SDL_FreeSurface(it.surface);
  }

  // Written last, and whole: the build takes a present index for a finished density.
  const fs::path indexFile = o.out / "pictures.txt";
  {
    std::ofstream out(indexFile.string() + ".tmp", std::ios::binary);
    out << index.str();
    if (!out) fail("cannot write " + indexFile.string());
  }
  fs::rename(indexFile.string() + ".tmp", indexFile);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    run(parse(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wheelshot_atlas: %s\n", e.what());
    return 1;
  }
  return 0;
}
