#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Reflect.h"

namespace eng {

// An axis-aligned rectangle. In a widget's own space (canvas units, y up) `min` is its bottom
// left corner; as a screen rectangle (pixels, y down, as touches are reported) it is the top
// left one.
struct UiRectArea {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

// Where a text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sub-rectangle of a picture in texture pixels, measured from the picture's bottom left
// corner (how atlases list their sprites). A width or height of 0 means the whole picture.
struct SpriteRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  bool whole() const { return width <= 0.0f || height <= 0.0f; }
  static void reflect(TypeBuilder<SpriteRect>& t) {
    t.field("x", &SpriteRect::x)
        .field("y", &SpriteRect::y)
        .field("width", &SpriteRect::width)
        .field("height", &SpriteRect::height);
  }
};

// Enums of the UI read from templates by name ("MiddleCenter"), or by number.
template <class E, std::size_t N>
struct NamedEnumTraits {
  static constexpr FieldKind kind = FieldKind::Int;
  using Names = std::array<std::pair<const char*, E>, N>;
  static void read(E& v, const Json& j, const Names& names) {
    if (j.is_number_integer()) {
      const int n = j.get<int>();
      if (n < 0 || n >= static_cast<int>(N)) throw ContentError("no such value: " + j.dump());
      v = static_cast<E>(n);
      return;
    }
    if (j.is_string()) {
      const auto s = j.get<std::string>();
      for (const auto& [name, value] : names) {
        if (s == name) {
          v = value;
          return;
        }
      }
    }
    std::string known;
    for (const auto& [name, value] : names) known += std::string(known.empty() ? "" : ", ") + name;
    throw ContentError("expected one of " + known + ", got " + j.dump());
  }
  static Json write(E v, const Names& names) {
    for (const auto& [name, value] : names) {
      if (value == v) return name;
    }
    return static_cast<int>(v);
  }
};

inline constexpr std::array<std::pair<const char*, TextAnchor>, 9> kTextAnchorNames{{
    {"UpperLeft", TextAnchor::UpperLeft},
    {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},
    {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter},
    {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},
    {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
}};
inline constexpr std::array<std::pair<const char*, ImageType>, 3> kImageTypeNames{{
    {"Simple", ImageType::Simple},
    {"Sliced", ImageType::Sliced},
    {"Filled", ImageType::Filled},
}};
inline constexpr std::array<std::pair<const char*, FillMethod>, 3> kFillMethodNames{{
    {"Horizontal", FillMethod::Horizontal},
    {"Vertical", FillMethod::Vertical},
    {"Radial360", FillMethod::Radial360},
}};

template <>
struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor, 9> {
  static void read(TextAnchor& v, const Json& j, const ReadContext&) {
    NamedEnumTraits::read(v, j, kTextAnchorNames);
  }
  static Json write(TextAnchor v) { return NamedEnumTraits::write(v, kTextAnchorNames); }
};
template <>
struct FieldTraits<ImageType> : NamedEnumTraits<ImageType, 3> {
  static void read(ImageType& v, const Json& j, const ReadContext&) {
    NamedEnumTraits::read(v, j, kImageTypeNames);
  }
  static Json write(ImageType v) { return NamedEnumTraits::write(v, kImageTypeNames); }
};
template <>
struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod, 3> {
  static void read(FillMethod& v, const Json& j, const ReadContext&) {
    NamedEnumTraits::read(v, j, kFillMethodNames);
  }
  static Json write(FillMethod v) { return NamedEnumTraits::write(v, kFillMethodNames); }
};

}  // namespace eng
