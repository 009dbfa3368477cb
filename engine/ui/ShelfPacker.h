#pragma once

#include <optional>
#include <vector>

namespace eng {

// Places rectangles in a page of fixed size and takes them back, for pictures that come and go
// (a text's glyphs, made again whenever the text changes). The page is cut into shelves across
// its width, each as tall as the first rectangle that opened it (rounded up to 4 pixels); a
// rectangle goes on the first shelf of its height class with room, room freed on a shelf is
// merged with its neighbours and used again, and a shelf left empty takes any rectangle no
// taller than it.
class ShelfPacker {
 public:
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
  };

  ShelfPacker(int width, int height) : width_(width), height_(height) {}

  // Where a w x h rectangle goes, or nothing when the page has no room for it.
  std::optional<Rect> place(int w, int h);
  // Gives back a rectangle place() returned.
  void free(const Rect& r);
  // Rectangles placed and not given back.
  int placed() const { return placed_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Span {
    int x, w;
  };
  struct Shelf {
    int y, h;
    std::vector<Span> room;  // free spans, left to right, none touching
    int used = 0;            // rectangles on it
  };
  static std::optional<Rect> take(Shelf& shelf, int w, int h);

  int width_, height_;
  int top_ = 0;  // where the next shelf starts
  int placed_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace eng
