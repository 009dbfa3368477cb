#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace eng {

class RenderSystem;
class Camera;

// Base of everything drawn in the world: sprites, lines, particles. Renderers draw in order of
// sorting layer, then sorting order, then creation. Each one also decides, from its world
// bounds, whether the main camera sees it; its object hears of every change through
// onBecameVisible / onBecameInvisible.
class Renderer : public Component {
 public:
  Renderer();
  Renderer(const Renderer& other);
  ~Renderer() override;

  int sortingLayer = 0;
  int sortingOrder = 0;
  // Lit renderers take the colour of the scene lights; effects usually opt out.
  bool lit = true;
  Material material;

  // World-space box the renderer covers now.
  virtual Bounds bounds() const = 0;
  // Whether there is anything to draw at all; a renderer without content is never visible.
  virtual bool hasContent() const { return true; }
  // Appends its triangles and hands them to its material's shader.
  virtual void draw(RenderSystem& system, const Camera& camera) = 0;
  // Per-tick work before the visibility check (particles simulate here).
  virtual void simulate(float) {}

  // Whether the main camera saw it at the last check.
  bool isVisible() const { return visibleState_ == 1; }
  std::uint64_t creationIndex() const { return creationIndex_; }

  static void reflect(TypeBuilder<Renderer>& t);

 private:
  friend class RenderSystem;
  void attachToSystem();
  std::uint64_t creationIndex_ = 0;
  int visibleState_ = -1;  // -1: never checked, 0: outside, 1: inside
  RenderSystem* system_ = nullptr;
};

}  // namespace eng
