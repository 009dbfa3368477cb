#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace eng {

// A strip through `positions` (world space, or the object's local space when useWorldSpace is
// false), drawn with the material's main texture. The texture runs once along the whole line
// (u from 0 to 1), shifted by mainTextureOffset and repeated mainTextureScale times, so a
// scrolling offset makes a beam seem to move and a scale tied to the length keeps its pattern
// the same size. Repeats are cut into pieces, since SDL clamps texture coordinates.
class LineRenderer : public Renderer {
 public:
  LineRenderer() { lit = false; }

  std::vector<glm::vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int count) { positions.resize(count > 0 ? count : 0); }
  void setPosition(int index, const glm::vec3& p);
  glm::vec3 getPosition(int index) const;
  void setWidth(float width) { startWidth = endWidth = width; }
  // The points in world space.
  std::vector<glm::vec3> worldPositions() const;
  glm::vec3 worldPosition(std::size_t index) const;
  // Total length in world units.
  float length() const;

  Bounds bounds() const override;
  bool hasContent() const override { return positions.size() >= 2; }
  void draw(RenderSystem& system, const Camera& camera) override;

  static void reflect(TypeBuilder<LineRenderer>& t);
};

}  // namespace eng
