// Every sprite of the manifest is on disk at its documented size, holds visible pixels, and is
// listed in docs/content-pipeline.md, which is where the rest of the team looks paths up.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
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

std::string readFile(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GeneratedSprites, EveryManifestEntryLoadsAtItsSizeAndShowsSomething) {
  const auto entries = readManifest();
  ASSERT_GT(entries.size(), 50u) << "manifest not found or cut short: " << CONTENT_SPRITE_MANIFEST;
  for (const auto& e : entries) {
    SCOPED_TRACE(e.path);
    const std::string file = std::string(WHEELSHOT_GENERATED_ASSETS) + "/" + e.path + ".png";
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, e.width);
    EXPECT_EQ(rgba->h, e.height);
    long opaque = 0;
    for (int y = 0; y < rgba->h; ++y) {
      const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) opaque += row[x * 4 + 3] > 128 ? 1 : 0;
    }
    SDL_FreeSurface(rgba);
    EXPECT_GT(opaque, 0) << "the picture is empty";
  }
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
