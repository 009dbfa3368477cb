#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace testsupport {

// Writes a PNG of `w` x `h` pixels, filled by `pixel(x, y)` (0xAARRGGBB): pictures a test
// makes for itself, so it does not depend on the art pipeline.
template <class F>
void writePng(const std::filesystem::path& file, int w, int h, F pixel) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
  }
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

struct Rgba {
  int r, g, b, a = 255;  // opaque unless told
};

// The last frame the renderer drew, read back so a test can look at its pixels.
class Frame {
 public:
  bool read(const eng::RenderSystem& render) { return render.readPixels(pixels_, width_, height_); }
  Rgba at(int x, int y) const {
    const std::uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF), static_cast<int>(p >> 24)};
  }

 private:
  std::vector<std::uint32_t> pixels_;
  int width_ = 0, height_ = 0;
};

// Renderers differ by a unit or so here and there; alpha is not compared.
inline void expectColour(const Rgba& got, const Rgba& want, int tolerance = 2) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
}

}  // namespace testsupport
