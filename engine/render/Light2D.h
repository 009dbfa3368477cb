#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

class RenderSystem;

// A scene light over every lit renderer. A multiplying light tints what it lights (colour times
// intensity); an adding light brightens it (colour times intensity added on top), which makes a
// flash that rests at black. Renderers opt out with `lit = false`.
class Light2D : public Component {
 public:
  enum class Mode { Multiply = 0, Add = 1 };

  Light2D();
  Light2D(const Light2D& other);
  ~Light2D() override;

  Color color = Color::white();
  float intensity = 1.0f;
  Mode mode = Mode::Multiply;

  static void reflect(TypeBuilder<Light2D>& t);

 private:
  RenderSystem* system_ = nullptr;
};

}  // namespace eng
