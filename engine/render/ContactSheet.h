#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct SDL_Surface;

namespace eng {

// A grid of frames, each shrunk (linear filtering) into a cell of the same size, saved as one
// PNG: a page of thumbnails to see many pictures at a glance.
class ContactSheet {
 public:
  // `columns` cells a row, each `cellWidth` x `cellHeight` pixels, `gap` pixels between them
  // and around; the background shows in the gaps.
  ContactSheet(int columns, int cellWidth, int cellHeight, int gap = 8);
  ~ContactSheet();
  ContactSheet(const ContactSheet&) = delete;
  ContactSheet& operator=(const ContactSheet&) = delete;

  // A frame of ARGB8888 pixels, `width` x `height`, into the next cell. False when the frame
  // is empty or could not be scaled.
  bool add(const std::vector<std::uint32_t>& argb, int width, int height);
  int count() const { return static_cast<int>(cells_.size()); }

  // The whole sheet; rows as many as the frames need. False (with an error line) when nothing
  // was added or the file could not be written.
  bool save(const std::filesystem::path& pngFile) const;

 private:
  int columns_, cellWidth_, cellHeight_, gap_;
  std::vector<SDL_Surface*> cells_;
};

}  // namespace eng
