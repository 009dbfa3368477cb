// Every sprite of the manifest is made at every density at its documented size, holds visible
// pixels, keeps to its own place in its atlas, and is listed in docs/content-pipeline.md, which
// is where the rest of the team looks paths up.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SpriteEntry {
  std::string path;
  int width = 0, height = 0;
};

std::vector<SpriteEntry> readManifest() {
  std::vector<SpriteEntry> entries;
  std::ifstream in(CONTENT_SPRITE_MANIFEST);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    SpriteEntry e;
    std::string svg;
    if (!(words >> e.path) || e.path[0] == '#') continue;
    words >> svg >> e.width >> e.height;
    entries.push_back(e);
  }
  return entries;
}

// One line of a density's index: where a picture is.
struct Placed {
  int width = 0, height = 0;  // the manifest's
  std::string file;
  int x = 0, y = 0, w = 0, h = 0, fileWidth = 0, fileHeight = 0;
};

std::map<std::string, Placed> readIndex(int density) {
  std::map<std::string, Placed> placed;
  std::ifstream in(std::string(WHEELSHOT_GENERATED_ASSETS) + "/" + std::to_string(density) +
                   "x/pictures.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string path;
    Placed p;
    if (!(words >> path) || path[0] == '#') continue;
    words >> p.width >> p.height >> p.file >> p.x >> p.y >> p.w >> p.h >> p.fileWidth >>
        p.fileHeight;
    placed[path] = p;
  }
  return placed;
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface loadRgba(const std::string& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return nullptr;
  Surface rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(loaded);
  return rgba;
}

std::string readFile(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GeneratedSprites, EveryManifestEntryIsMadeAtEveryDensityAndShowsSomething) {
  const auto entries = readManifest();
  ASSERT_GT(entries.size(), 50u) << "manifest not found or cut short: " << CONTENT_SPRITE_MANIFEST;
  for (int density : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(density) + "x");
    const auto index = readIndex(density);
    ASSERT_FALSE(index.empty()) << "no index at " << density << "x";
    std::map<std::string, Surface> files;
    for (const auto& e : entries) {
      SCOPED_TRACE(e.path);
      const auto it = index.find(e.path);
      ASSERT_NE(it, index.end()) << "not in the index";
      const Placed& p = it->second;
      EXPECT_EQ(p.width, e.width);
      EXPECT_EQ(p.height, e.height);
      // The manifest is at 2x; half a pixel rounds up.
      EXPECT_EQ(p.w, (e.width * density + 1) / 2);
      EXPECT_EQ(p.h, (e.height * density + 1) / 2);
      Surface& file = files[p.file];
      if (!file) {
        file = loadRgba(std::string(WHEELSHOT_GENERATED_ASSETS) + "/" + std::to_string(density) +
                        "x/" + p.file);
      }
      ASSERT_NE(file, nullptr) << IMG_GetError();
      EXPECT_EQ(file->w, p.fileWidth);
      EXPECT_EQ(file->h, p.fileHeight);
      ASSERT_LE(p.x + p.w, file->w);
      ASSERT_LE(p.y + p.h, file->h);
      long opaque = 0;
      for (int y = p.y; y < p.y + p.h; ++y) {
        const auto* row = static_cast<const Uint8*>(file->pixels) + y * file->pitch;
        for (int x = p.x; x < p.x + p.w; ++x) opaque += row[x * 4 + 3] > 128 ? 1 : 0;
      }
      EXPECT_GT(opaque, 0) << "the picture is empty";
    }
  }
}

// Pictures that share a page never overlap, and each keeps a border of its own edge, so a
// filtered draw at its rim never reads a neighbour.
TEST(GeneratedSprites, PicturesOfAnAtlasKeepApart) {
  for (int density : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(density) + "x");
    std::map<std::string, std::vector<std::pair<std::string, Placed>>> pages;
    for (const auto& [path, p] : readIndex(density)) pages[p.file].emplace_back(path, p);
    int shared = 0;
    for (const auto& [file, pictures] : pages) {
      if (pictures.size() < 2) continue;
      ++shared;
      EXPECT_LE(pictures.front().second.fileWidth, 2048) << file;
      EXPECT_LE(pictures.front().second.fileHeight, 2048) << file;
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Placed& a = pictures[i].second;
        EXPECT_GE(a.x, 2) << pictures[i].first;
        EXPECT_GE(a.y, 2) << pictures[i].first;
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
          const Placed& b = pictures[j].second;
          const bool apart = a.x + a.w + 4 <= b.x || b.x + b.w + 4 <= a.x || a.y + a.h + 4 <= b.y ||
                             b.y + b.h + 4 <= a.y;
          EXPECT_TRUE(apart) << pictures[i].first << " and " << pictures[j].first << " in " << file;
        }
      }
    }
    EXPECT_GE(shared, 3) << "the atlases of assets/art/atlases.txt";
  }
}

// A mask is white where its sprite is, with the sprite's opacity.
TEST(GeneratedSprites, AMaskIsItsSpritesShapeInWhite) {
  const auto index = readIndex(2);
  const std::string path = "Sprites/UI/button_orange";
  ASSERT_TRUE(index.count(path) && index.count(path + "#mask"));
  const Placed& sprite = index.at(path);
  const Placed& mask = index.at(path + "#mask");
  ASSERT_EQ(sprite.file, mask.file) << "a mask lies beside its sprite";
  ASSERT_EQ(sprite.w, mask.w);
  ASSERT_EQ(sprite.h, mask.h);
  const Surface page = loadRgba(std::string(WHEELSHOT_GENERATED_ASSETS) + "/2x/" + sprite.file);
  ASSERT_NE(page, nullptr);
  auto at = [&](int x, int y) {
    return static_cast<const Uint8*>(page->pixels) + y * page->pitch + x * 4;
  };
  int coloured = 0;
  for (int y = 0; y < sprite.h; ++y) {
    for (int x = 0; x < sprite.w; ++x) {
      const Uint8* s = at(sprite.x + x, sprite.y + y);
      const Uint8* m = at(mask.x + x, mask.y + y);
      ASSERT_EQ(m[3], s[3]) << x << "," << y;
      if (m[3] > 0) {
        ASSERT_EQ(m[0], 255);
        ASSERT_EQ(m[1], 255);
        ASSERT_EQ(m[2], 255);
      }
      coloured += s[3] > 0 && (s[0] != 255 || s[1] != 255 || s[2] != 255) ? 1 : 0;
    }
  }
  EXPECT_GT(coloured, 0) << "the sprite itself is not white";
}

TEST(GeneratedSprites, PathsTheGameNamesAreInTheManifest) {
  const auto entries = readManifest();
  for (const char* named : {"Sprites/Happy/fun_icon_miss01", "Sprites/Happy/fun_icon_miss02"}) {
    bool found = false;
    for (const auto& e : entries) found = found || e.path == named;
    EXPECT_TRUE(found) << named;
  }
}

TEST(GeneratedSprites, DocumentationListsEverySprite) {
  const std::string doc = readFile(CONTENT_PIPELINE_DOC);
  ASSERT_FALSE(doc.empty()) << CONTENT_PIPELINE_DOC;
  for (const auto& e : readManifest())
    EXPECT_NE(doc.find("`" + e.path + "`"), std::string::npos) << e.path << " is not documented";
}

}  // namespace
