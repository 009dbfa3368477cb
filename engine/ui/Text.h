#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

// A line or a paragraph of UTF-8 text in a widget's rectangle, drawn with SDL2_ttf.
//
// `font` is a resource path to a .ttf ("Fonts/DejaVuSans-Bold"); `fontSize` is in canvas units
// and is rendered at the canvas's scale, so it stays sharp on every screen. With `wrap` the
// text breaks into lines at the rectangle's width; "\n" always breaks. Text that does not fit
// runs over the rectangle rather than being cut. `outlineWidth` (canvas units) draws an outline
// of `outlineColor` around the glyphs; a non-zero `shadowOffset` a drop shadow.
//
// With `bestFit` the text shrinks to its rectangle instead: it is drawn at the largest size from
// `fontSize` down to `minFontSize` at which every line, outline included, fits the rectangle,
// and with `wrap` it breaks only between words, so a number or a long word gets smaller rather
// than split. Only what does not fit even at `minFontSize` runs over.
//
// The glyphs are rendered once and drawn tinted by the colour, so colour and fade tweens cost
// nothing; they are made again only when the text, font, size, wrap width or outline changes.
// They lie on a page of glyphs shared with other texts when they fit one (UiSystem), so that
// texts drawn one after another go out in one draw.
class Text : public Graphic {
 public:
  Text() = default;
  Text(const Text& other);
  ~Text() override;

  std::string text;
  static constexpr const char* kDefaultFont = "Fonts/DejaVuSans-Bold";
  std::string font = kDefaultFont;
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool bestFit = false;
  int minFontSize = 10;
  float outlineWidth = 0.0f;
  Color outlineColor = Color::black();
  glm::vec2 shadowOffset{0.0f, 0.0f};
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

  void drawUi(const UiDrawContext& ctx) override;

  static void reflect(TypeBuilder<Text>& t);
};

}  // namespace eng
