#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace eng {

// A picture on the object's transform. `sprite` is a resource path ("Sprites/Wheel/disc", a
// PNG under the asset roots); an empty path draws nothing and is never visible. The picture
// measures its pixels divided by `pixelsPerUnit` in world units, around `pivot` (0..1 from its
// bottom left; the centre by default).
class SpriteRenderer : public Renderer {
 public:
  std::string sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  float pixelsPerUnit = 100.0f;
  glm::vec2 pivot{0.5f, 0.5f};

  // The picture's size in world units before the transform's scale; zero without a picture.
  glm::vec2 spriteSize() const;

  Bounds bounds() const override;
  bool hasContent() const override;
  void draw(RenderSystem& system, const Camera& camera) override;

  static void reflect(TypeBuilder<SpriteRenderer>& t);

 private:
  bool corners(glm::vec3 out[4]) const;
};

}  // namespace eng
