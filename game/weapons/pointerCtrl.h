#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace eng {
class LineRenderer;
}
class PreFrameRaycast;

// The laser sight's beam: a line from this object to the first thing a bullet fired now would
// meet (a target, the disc or a wall), its texture scrolling so the beam seems to run and
// repeating once per 10 world units, and a marker on that point. The far end follows the aim
// every frame: it is never held at an old hit.
class pointerCtrl : public eng::Component {
 public:
  // Texture widths per second.
  float scrollSpeed = 0.5f;
  // 1 forward, -1 backward.
  float aniDir = 1.0f;
  eng::Ref<eng::LineRenderer> lRenderer;
  eng::Ref<eng::GameObject> pointer;
  eng::Ref<PreFrameRaycast> raycast;

  void start() override;
  void update() override;

  static void reflect(eng::TypeBuilder<pointerCtrl>& t);

  // How far the beam runs when the ray meets nothing, in world units: past every screen edge.
  static constexpr float kOutOfView = 40.0f;
};
