/*
 * Blends colors channel by channel and turns HTML-style hex text into colors.
 */
#include "engine/core/Color.h"

namespace eng {

Color Color::lerp(const Color& a, const Color& b, float t) {
  // t is not clamped: between 0 and 1, a t of 2 gives 2.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

std::optional<Color> Color::parseHtml(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Rejecting bad digits here means hex() cannot return -1 in the helpers below.
  for (char c : text) {
    if (hex(c) < 0) return std::nullopt;
  }
  auto byte = [&](std::size_t i) { return (hex(text[i]) * 16 + hex(text[i + 1])) / 255.0f; };
  // Multiplying by 17 repeats the digit: 8 becomes 136, the same as "88" in the long form.
  auto nibble = [&](std::size_t i) { return hex(text[i]) * 17 / 255.0f; };
  switch (text.size()) {
    case 3:
      return Color{nibble(0), nibble(1), nibble(2), 1.0f};
    case 6:
      return Color{byte(0), byte(2), byte(4), 1.0f};
    case 8:
      return Color{byte(0), byte(2), byte(4), byte(6)};
    default:
      return std::nullopt;
  }
}

}  // namespace eng
