#include "engine/ui/ShelfPacker.h"

#include <algorithm>

namespace eng {

std::optional<ShelfPacker::Rect> ShelfPacker::take(Shelf& shelf, int w, int h) {
  for (auto it = shelf.room.begin(); it != shelf.room.end(); ++it) {
    if (it->w < w) continue;
    const Rect r{it->x, shelf.y, w, h};
    it->x += w;
    it->w -= w;
    if (it->w == 0) shelf.room.erase(it);
    ++shelf.used;
    return r;
  }
  return std::nullopt;
}

std::optional<ShelfPacker::Rect> ShelfPacker::place(int w, int h) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
  const int tall = std::min(height_, (h + 3) / 4 * 4);
  // A shelf of the same height class first: a short text on a tall shelf wastes its height.
  for (Shelf& shelf : shelves_) {
    if (shelf.h >= h && shelf.h <= tall + tall / 2) {
      if (auto r = take(shelf, w, h)) {
        ++placed_;
        return r;
      }
    }
  }
  if (top_ + tall <= height_) {
    shelves_.push_back({top_, tall, {{0, width_}}});
    top_ += tall;
    ++placed_;
    return take(shelves_.back(), w, h);
  }
  for (Shelf& shelf : shelves_) {
    if (shelf.used == 0 && shelf.h >= h) {
      ++placed_;
      return take(shelf, w, h);
    }
  }
  return std::nullopt;
}

void ShelfPacker::free(const Rect& r) {
  auto shelf =
      std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == r.y; });
  if (shelf == shelves_.end()) return;
  auto& room = shelf->room;
  auto at =
      std::lower_bound(room.begin(), room.end(), r.x, [](const Span& s, int x) { return s.x < x; });
  at = room.insert(at, {r.x, r.w});
  // Joined with the free span after it, then with the one before.
  if (auto next = at + 1; next != room.end() && at->x + at->w == next->x) {
    at->w += next->w;
    room.erase(next);
  }
  if (at != room.begin()) {
    auto prev = at - 1;
    if (prev->x + prev->w == at->x) {
      prev->w += at->w;
      room.erase(at);
    }
  }
  --shelf->used;
  --placed_;
}

}  // namespace eng
