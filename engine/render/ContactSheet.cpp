#include "engine/render/ContactSheet.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace eng {

ContactSheet::ContactSheet(int columns, int cellWidth, int cellHeight, int gap)
    : columns_(std::max(1, columns)),
      cellWidth_(std::max(1, cellWidth)),
      cellHeight_(std::max(1, cellHeight)),
      gap_(std::max(0, gap)) {}

ContactSheet::~ContactSheet() {
  for (SDL_Surface* s : cells_) SDL_FreeSurface(s);
}

bool ContactSheet::add(const std::vector<std::uint32_t>& argb, int width, int height) {
  if (width <= 0 || height <= 0 || argb.size() < static_cast<std::size_t>(width) * height) {
    return false;
  }
  // SDL only reads the pixels here; the source surface does not outlive this call.
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height, 32,
                                         width * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* cell =
      SDL_CreateRGBSurfaceWithFormat(0, cellWidth_, cellHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = source && cell && SDL_SoftStretchLinear(source, nullptr, cell, nullptr) == 0;
  if (!ok) {
    Log::error(std::string("contact sheet: cannot scale a frame: ") + SDL_GetError());
    SDL_FreeSurface(cell);
  } else {
    cells_.push_back(cell);
  }
  SDL_FreeSurface(source);
  return ok;
}

bool ContactSheet::save(const std::filesystem::path& pngFile) const {
  if (cells_.empty()) {
    Log::error("contact sheet: no frames to save");
    return false;
  }
  const int cols = std::min(columns_, count());
  const int rows = (count() + columns_ - 1) / columns_;
  const int w = gap_ + cols * (cellWidth_ + gap_);
  const int h = gap_ + rows * (cellHeight_ + gap_);
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!sheet) {
    Log::error(std::string("contact sheet: ") + SDL_GetError());
    return false;
  }
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x1c, 0x12, 0x2a));
  for (int i = 0; i < count(); ++i) {
    SDL_Rect at{gap_ + (i % columns_) * (cellWidth_ + gap_),
                gap_ + (i / columns_) * (cellHeight_ + gap_), cellWidth_, cellHeight_};
    SDL_BlitSurface(cells_[static_cast<std::size_t>(i)], nullptr, sheet, &at);
  }
  const bool ok = IMG_SavePNG(sheet, pngFile.string().c_str()) == 0;
  if (!ok) Log::error("contact sheet: cannot save \"" + pngFile.string() + "\": " + IMG_GetError());
  SDL_FreeSurface(sheet);
  return ok;
}

}  // namespace eng
