// Pictures kept smaller than their files, read ahead of time, and read only once.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "RenderFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Resources.h"
#include "tests/support/TempDir.h"

namespace rendertest {
namespace {

// A picture of `w` x `h` pixels from a function, as an SDL surface.
template <class F>
SDL_Surface* picture(int w, int h, F pixel) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
  }
  return s;
}

std::uint32_t pixelOf(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                y * s->pitch)[x];
}

TEST(ReducePicture, AveragesEachBlockWeightedByOpacity) {
  struct Case {
    const char* what;
    int w, h, n;
    std::uint32_t (*pixel)(int, int);
    int outW, outH;
    std::map<std::pair<int, int>, std::uint32_t> want;
  };
  const Case cases[] = {
      {"opaque blocks keep their colour",
       4,
       2,
       2,
       [](int x, int) { return x < 2 ? 0xFFFF0000u : 0xFF0000FFu; },
       2,
       1,
       {{{0, 0}, 0xFFFF0000u}, {{1, 0}, 0xFF0000FFu}}},
      {"two opaque greys average",
       2,
       1,
       2,
       [](int x, int) { return x == 0 ? 0xFF646464u : 0xFFC8C8C8u; },
       1,
       1,
       {{{0, 0}, 0xFF969696u}}},
      // Transparent black around a red shape must not darken its edge.
      {"transparent pixels lend no colour",
       2,
       2,
       2,
       [](int x, int) { return x == 0 ? 0xFFFF0000u : 0x00000000u; },
       1,
       1,
       {{{0, 0}, 0x80FF0000u}}},
      {"a wholly transparent block stays transparent",
       2,
       2,
       2,
       [](int, int) { return 0u; },
       1,
       1,
       {{{0, 0}, 0x00000000u}}},
      // 3 x 3 by 2: the last column and row are blocks cut short by the border.
      {"blocks cut by the border average what is there",
       3,
       3,
       2,
       [](int x, int y) { return x == 2 && y == 2 ? 0xFF00FF00u : 0xFF000000u; },
       2,
       2,
       {{{1, 1}, 0xFF00FF00u}, {{0, 0}, 0xFF000000u}, {{1, 0}, 0xFF000000u}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* source = picture(c.w, c.h, c.pixel);
    SDL_Surface* reduced = eng::reducePicture(source, c.n);
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(reduced->w, c.outW);
    EXPECT_EQ(reduced->h, c.outH);
    for (const auto& [at, colour] : c.want) {
      EXPECT_EQ(pixelOf(reduced, at.first, at.second), colour) << at.first << "," << at.second;
    }
    SDL_FreeSurface(reduced);
    SDL_FreeSurface(source);
  }
}

class TextureCacheTest : public RenderFixture {
 protected:
  TextureCacheTest() {
    root_ = testsupport::processTempPath("wheelshot_texture_cache");
    // 20 x 10: the left half red, the right half green.
    writePng(root_ / "Sprites/Test/halves.png", 20, 10,
             [](int x, int) { return x < 10 ? 0xFFFF0000u : 0xFF00FF00u; });
    std::ofstream(root_ / "Sprites/Test/broken.png") << "not a picture at all, not even close";
    engine.resources().addRoot(root_, true);
    engine.resources().setLoadListener([this](std::string_view kind, std::string_view path) {
      ++loads[std::string(kind) + " " + std::string(path)];
    });
  }
  ~TextureCacheTest() override { std::filesystem::remove_all(root_); }

  static glm::ivec2 textureSize(SDL_Texture* t) {
    int w = 0, h = 0;
    if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return {w, h};
  }

  std::map<std::string, int> loads;

 private:
  std::filesystem::path root_;
};

// A reduced texture is smaller, but everything measured in picture pixels stays as it was, and
// it still draws the same picture in the same place.
TEST_F(TextureCacheTest, AReducedPictureKeepsItsSizeAndLooks) {
  ASSERT_TRUE(openDevice());
  eng::TextureCache& cache = render->textures();
  cache.setReduction(2);
  SDL_Texture* texture = cache.texture("Sprites/Test/halves");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(textureSize(texture), glm::ivec2(10, 5));
  const eng::TextureCache::Entry* entry = cache.find("Sprites/Test/halves");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->width, 20);
  EXPECT_EQ(entry->height, 10);

  makeCamera();
  auto* sprite = makeSprite("halves", eng::Color::white(), {0, 0, 0}, 4.0f);
  sprite->sprite = "Sprites/Test/halves";
  EXPECT_NEAR(sprite->bounds().size.x, 8.0f, 1e-4f);  // 20 px at 10 px per unit, scale 4
  drawFrame();
  expectColour(atWorld(-2.0f, 0.0f), {255, 0, 0, 255});
  expectColour(atWorld(2.0f, 0.0f), {0, 255, 0, 255});

  // Back to whole: the texture is made again at once, at its file's size.
  cache.setReduction(1);
  EXPECT_EQ(loads["picture Sprites/Test/halves"], 2);
  EXPECT_EQ(textureSize(cache.texture("Sprites/Test/halves")), glm::ivec2(20, 10));
  EXPECT_EQ(loads["picture Sprites/Test/halves"], 2);
}

TEST_F(TextureCacheTest, PreloadReadsEveryPictureOnceAndLaterDrawsReadNothing) {
  ASSERT_TRUE(openDevice());
  eng::TextureCache& cache = render->textures();
  eng::LogCapture log;
  cache.preload({"Sprites/Test/white", "Sprites/Test/stripes", "Sprites/Test/halves",
                 "Sprites/Test/white", "Sprites/Test/none"});
  EXPECT_EQ(loads, (std::map<std::string, int>{{"picture Sprites/Test/white", 1},
                                               {"picture Sprites/Test/stripes", 1},
                                               {"picture Sprites/Test/halves", 1}}));
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
  EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "no picture \"Sprites/Test/none\""));
  for (const char* path : {"Sprites/Test/white", "Sprites/Test/stripes", "Sprites/Test/halves"}) {
    EXPECT_NE(cache.texture(path), nullptr) << path;
  }
  EXPECT_EQ(cache.texture("Sprites/Test/none"), nullptr);
  cache.preload({"Sprites/Test/white", "Sprites/Test/none"});
  EXPECT_EQ(loads.size(), 3u) << "nothing read twice";
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1) << "a missing picture is reported once";
}

// Without a renderer a picture is only measured, from its header; its pixels are read when a
// renderer wants them.
TEST_F(TextureCacheTest, WithoutARendererOnlyTheSizeIsRead) {
  eng::TextureCache& cache = render->textures();
  eng::LogCapture log;
  cache.preload({"Sprites/Test/halves"});
  const eng::TextureCache::Entry* entry = cache.find("Sprites/Test/halves");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->width, 20);
  EXPECT_EQ(entry->height, 10);
  EXPECT_EQ(loads, (std::map<std::string, int>{{"picture size Sprites/Test/halves", 1}}));
  EXPECT_EQ(cache.find("Sprites/Test/broken"), nullptr);
  EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "cannot read picture"));

  ASSERT_TRUE(openDevice());
  EXPECT_EQ(textureSize(cache.texture("Sprites/Test/halves")), glm::ivec2(20, 10));
  EXPECT_EQ(loads["picture Sprites/Test/halves"], 1);
}

// Pictures decoded ahead, while there is no renderer yet, are taken when one comes: each
// read once, drawn from then on, and what is missing or broken reported as by a preload.
TEST_F(TextureCacheTest, PicturesDecodedAheadAreTakenOnceARendererComes) {
  eng::TextureCache& cache = render->textures();
  eng::LogCapture log;
  cache.decodeAhead({"Sprites/Test/halves", "Sprites/Test/white", "Sprites/Test/halves",
                     "Sprites/Test/none", "Sprites/Test/broken"},
                    1);
  EXPECT_TRUE(loads.empty()) << "nothing is installed before a renderer";
  ASSERT_TRUE(openDevice());
  cache.preload({"Sprites/Test/halves", "Sprites/Test/white", "Sprites/Test/stripes"});
  // A file that is there but cannot be read is noted as looked at, as by a preload.
  EXPECT_EQ(loads, (std::map<std::string, int>{{"picture Sprites/Test/halves", 1},
                                               {"picture Sprites/Test/white", 1},
                                               {"picture Sprites/Test/stripes", 1},
                                               {"picture size Sprites/Test/broken", 1}}));
  EXPECT_EQ(textureSize(cache.texture("Sprites/Test/halves")), glm::ivec2(20, 10));
  EXPECT_NE(cache.texture("Sprites/Test/white"), nullptr);
  EXPECT_EQ(cache.texture("Sprites/Test/none"), nullptr);
  EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "no picture \"Sprites/Test/none\""));
  EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "cannot read picture"));
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 2) << "each said once";

  makeCamera();
  auto* sprite = makeSprite("halves", eng::Color::white(), {0, 0, 0}, 4.0f);
  sprite->sprite = "Sprites/Test/halves";
  drawFrame();
  expectColour(atWorld(-2.0f, 0.0f), {255, 0, 0, 255});
  expectColour(atWorld(2.0f, 0.0f), {0, 255, 0, 255});
  EXPECT_EQ(loads.size(), 4u) << "drawing read nothing more";
}

// Decoded for a screen the window did not get: dropped, and read again at the reduction the
// renderer chose.
TEST_F(TextureCacheTest, PicturesDecodedAheadAtAnotherReductionAreReadAgain) {
  eng::TextureCache& cache = render->textures();
  cache.decodeAhead({"Sprites/Test/halves"}, 2);
  ASSERT_TRUE(openDevice());
  ASSERT_EQ(cache.reduction(), 1);
  EXPECT_EQ(textureSize(cache.texture("Sprites/Test/halves")), glm::ivec2(20, 10));
  EXPECT_EQ(loads["picture Sprites/Test/halves"], 1);
}

// Work ahead that is never taken (no renderer came, or another start replaced it) is freed;
// the leak checker of the sanitized build sees any picture left behind.
TEST_F(TextureCacheTest, PicturesDecodedAheadAndNeverTakenAreFreed) {
  {
    eng::TextureCache cache(engine.resources());
    cache.decodeAhead({"Sprites/Test/halves", "Sprites/Test/white"}, 1);
    cache.decodeAhead({"Sprites/Test/stripes"}, 1);
  }
  EXPECT_TRUE(loads.empty());
}

// What the window will show decides the reduction before it is open: the same as the open
// device then chooses.
TEST_F(TextureCacheTest, TheExpectedReductionIsTheOneTheDeviceChooses) {
  struct Case {
    int width, height, artHeight, expected;
  };
  // Without an art height every picture stays whole: first, while no other was chosen.
  for (const Case& c :
       {Case{540, 960, 0, 1}, Case{540, 960, 1920, 2}, Case{1080, 1920, 1920, 1},
        Case{800, 1000, 1920, 2}, Case{1000, 700, 1920, 2}, Case{270, 480, 1920, 4}}) {
    eng::RenderSystem::DeviceOptions d;
    d.headless = true;
    d.width = c.width;
    d.height = c.height;
    d.designWidth = 540;
    d.designHeight = 960;
    d.artHeight = c.artHeight;
    const int expected = eng::RenderSystem::expectedReduction(d);
    EXPECT_EQ(expected, c.expected) << c.width << "x" << c.height << " art " << c.artHeight;
    ASSERT_TRUE(render->open(d));
    EXPECT_EQ(render->textures().reduction(), expected) << c.width << "x" << c.height;
    render->close();
  }
}

// Pictures built at two densities: at each, a page holding "Sprites/Built/red" (left) and
// "Sprites/Built/blue" (right), 8 x 8 pixels of the art's screen each, and one of its own.
class BuiltPicturesTest : public TextureCacheTest {
 protected:
  BuiltPicturesTest() {
    root_ = testsupport::processTempPath("wheelshot_built_pictures");
    for (int d : {1, 2}) {
      const std::filesystem::path dir = root_ / (std::to_string(d) + "x");
      // Each picture with a border of 2 pixels of its own colour, as the packer lays them.
      const int side = 4 * d, cell = side + 4;
      writePng(dir / "Atlas/page.png", 2 * cell, cell,
               [cell](int x, int) { return x < cell ? 0xFFFF0000u : 0xFF0000FFu; });
      writePng(dir / "Sprites/Built/green.png", side, side, [](int, int) { return 0xFF00FF00u; });
      std::ofstream(dir / "pictures.txt")
          << "# resource width height file x y w h fileWidth fileHeight\n"
          << "Sprites/Built/red 8 8 Atlas/page.png 2 2 " << side << ' ' << side << ' ' << 2 * cell
          << ' ' << cell << "\n"
          << "Sprites/Built/blue 8 8 Atlas/page.png " << cell + 2 << " 2 " << side << ' ' << side
          << ' ' << 2 * cell << ' ' << cell << "\n"
          << "Sprites/Built/green 8 8 Sprites/Built/green.png 0 0 " << side << ' ' << side << ' '
          << side << ' ' << side << "\n";
    }
    engine.resources().addRoot(root_, true);
  }
  ~BuiltPicturesTest() override { std::filesystem::remove_all(root_); }

  bool openWindow(int width, int height) {
    eng::RenderSystem::DeviceOptions d;
    d.headless = true;
    d.width = width;
    d.height = height;
    d.designWidth = 540;
    d.designHeight = 960;
    return render->open(d);
  }

 private:
  std::filesystem::path root_;
};

// Two pictures of one page are one texture, each drawn from its own half, at the size the
// index gives whatever the page's pixels.
TEST_F(BuiltPicturesTest, PicturesOfAPageShareItsTextureEachFromItsOwnPlace) {
  ASSERT_TRUE(openDevice());
  eng::TextureCache& cache = render->textures();
  ASSERT_EQ(cache.density(), 1);
  const eng::TextureCache::Entry* red = cache.find("Sprites/Built/red");
  const eng::TextureCache::Entry* blue = cache.find("Sprites/Built/blue");
  ASSERT_NE(red, nullptr);
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(red->texture, blue->texture);
  EXPECT_NE(red->texture, nullptr);
  EXPECT_EQ(textureSize(red->texture), glm::ivec2(16, 8));
  EXPECT_EQ(blue->width, 8);
  EXPECT_EQ(blue->height, 8);
  EXPECT_FLOAT_EQ(blue->u0, 10.0f / 16.0f);
  EXPECT_FLOAT_EQ(blue->u1, 14.0f / 16.0f);
  EXPECT_FLOAT_EQ(blue->v0, 2.0f / 8.0f);
  EXPECT_FLOAT_EQ(blue->v1, 6.0f / 8.0f);
  // The page in the picture's own pixels: twice its pixels at 1x.
  EXPECT_FLOAT_EQ(blue->textureWidth, 32.0f);
  EXPECT_FLOAT_EQ(blue->textureHeight, 16.0f);
  EXPECT_EQ(loads["picture 1x/Atlas/page"], 1) << "one read for the page";

  makeCamera();
  auto* left = makeSprite("red", eng::Color::white(), {-3, 0, 0}, 4.0f);
  left->sprite = "Sprites/Built/red";
  auto* right = makeSprite("blue", eng::Color::white(), {3, 0, 0}, 4.0f);
  right->sprite = "Sprites/Built/blue";
  EXPECT_NEAR(right->bounds().size.x, 3.2f, 1e-4f);  // 8 px at 10 px per unit, scale 4
  drawFrame();
  // Near the rims too: a draw never reads the other half.
  for (float dx : {-1.4f, 0.0f, 1.4f}) {
    expectColour(atWorld(-3.0f + dx, 0.0f), {255, 0, 0, 255});
    expectColour(atWorld(3.0f + dx, 0.0f), {0, 0, 255, 255});
  }
  EXPECT_EQ(render->lastDrawCalls(), 1) << "both sprites in one draw";
  EXPECT_EQ(render->lastTextureSwitches(), 1);
}

// The window decides the density: a window twice as tall takes the 2x page, made again at once.
TEST_F(BuiltPicturesTest, TheDensityFollowsTheWindow) {
  ASSERT_TRUE(openWindow(540, 960));
  eng::TextureCache& cache = render->textures();
  EXPECT_EQ(cache.density(), 1);
  EXPECT_EQ(textureSize(cache.texture("Sprites/Built/green")), glm::ivec2(4, 4));
  render->close();
  ASSERT_TRUE(openWindow(1080, 1920));
  EXPECT_EQ(cache.density(), 2);
  EXPECT_EQ(textureSize(cache.texture("Sprites/Built/green")), glm::ivec2(8, 8));
  EXPECT_EQ(cache.find("Sprites/Built/green")->width, 8) << "the same size at every density";
  cache.setDensity(1);
  EXPECT_EQ(textureSize(cache.find("Sprites/Built/green")->texture), glm::ivec2(4, 4));
}

TEST_F(BuiltPicturesTest, WithoutARendererSizesComeFromTheIndexAndNothingIsRead) {
  eng::TextureCache& cache = render->textures();
  const eng::TextureCache::Entry* green = cache.find("Sprites/Built/green");
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->width, 8);
  EXPECT_EQ(green->texture, nullptr);
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(cache.has("Sprites/Built/blue"));
  EXPECT_FALSE(cache.has("Sprites/Built/purple"));
  EXPECT_EQ(
      cache.listBuilt("Sprites/Built"),
      (std::vector<std::string>{"Sprites/Built/blue", "Sprites/Built/green", "Sprites/Built/red"}));
}

// Phones and windows: the density is the smallest never drawn more than a twentieth larger
// than it is made, for the height the letterboxed design is shown at.
TEST_F(BuiltPicturesTest, TheExpectedDensityIsTheOneTheDeviceChooses) {
  struct Case {
    int width, height, expected;
  };
  for (const Case& c :
       {Case{540, 960, 1}, Case{600, 1000, 1}, Case{720, 1280, 2}, Case{1080, 1920, 2},
        Case{1080, 2400, 2}, Case{1440, 2560, 3}, Case{1440, 3200, 3}, Case{2160, 3840, 3},
        Case{1280, 720, 1}, Case{270, 480, 1}}) {
    eng::RenderSystem::DeviceOptions d;
    d.headless = true;
    d.width = c.width;
    d.height = c.height;
    d.designWidth = 540;
    d.designHeight = 960;
    EXPECT_EQ(eng::RenderSystem::expectedDensity(d), c.expected) << c.width << "x" << c.height;
    ASSERT_TRUE(render->open(d));
    EXPECT_EQ(render->textures().density(), c.expected) << c.width << "x" << c.height;
    render->close();
  }
}

}  // namespace
}  // namespace rendertest
