#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace eng {

// A picture in a widget's rectangle. `sprite` is a resource path ("Sprites/UI/panel"); with
// none the rectangle is filled with the colour alone. `spriteRect` picks a part of the picture
// (an atlas entry); by default the whole picture.
//
// Image types (`imageType`; "type" names the component in a template): Simple stretches the picture
// over the rectangle (or fits it, with preserveAspect); Sliced keeps `sliceBorder` (texture pixels,
// left/right and bottom/top, drawn as that many canvas units) unstretched at the edges, for panels
// and buttons of any size; Filled shows the part `fillAmount` (0..1) of it, growing from
// `fillOrigin`: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right,
// 2 top, 3 left, turning clockwise unless `fillClockwise` is false.
class Image : public Graphic {
 public:
  std::string sprite;
  SpriteRect spriteRect;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;
  glm::vec2 sliceBorder{0.0f, 0.0f};

  // The sprite's rectangle in its texture and the texture's size, both in the picture's own
  // pixels, the rectangle from the texture's bottom left corner: the whole picture, or
  // spriteRect inside it, where the picture sits in an atlas. False without a picture.
  bool textureRect(SpriteRect& rect, glm::vec2& textureSize) const;
  // Sizes the widget's UiRect to the sprite's pixels.
  void setNativeSize();

  void drawUi(const UiDrawContext& ctx) override;

  static void reflect(TypeBuilder<Image>& t);

 private:
  void addQuad(const UiDrawContext& ctx, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1);
  void buildRadial(const UiDrawContext& ctx, const UiRectArea& area, glm::vec2 uv0, glm::vec2 uv1);

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  Color drawColor_;
};

}  // namespace eng
