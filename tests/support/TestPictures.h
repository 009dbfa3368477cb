#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <filesystem>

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

}  // namespace testsupport
