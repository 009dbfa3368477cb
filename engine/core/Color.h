#pragma once

#include <optional>
#include <string_view>

namespace eng {

// Linear RGBA in [0, 1].
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  static Color lerp(const Color& a, const Color& b, float t);
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  friend bool operator==(const Color&, const Color&) = default;

  // "#RGB", "#RRGGBB" or "#RRGGBBAA" (the leading # is optional); nullopt when malformed.
  static std::optional<Color> parseHtml(std::string_view text);
};

}  // namespace eng
