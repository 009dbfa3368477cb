#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"

// Gives a decorative UI image a moving band of light: the image draws with the shader
// "UI/Unlit/Flowlight", fed every frame with the settings below and with where the image's
// sprite sits in its texture, so the light crosses the sprite alone inside an atlas.
class SetFlowTexMaterial : public eng::Component {
 public:
  std::string flowTex;  // resource path of the light picture; none by default
  eng::Color tintCol{0.0f, 0.0f, 0.0f, 0.0f};
  float speed = 2.0f;
  glm::vec2 tiling{1.0f, 1.0f};
  float amScale = 0.05f;
  float width = 1.0f;

  void awake() override;
  void start() override;
  void update() override;
  // Writes the settings and the sprite's rectangle into the graphic's material.
  void SetShader();

  static void reflect(eng::TypeBuilder<SetFlowTexMaterial>& t);

 private:
  float widthRate = 1.0f;
  float heightRate = 1.0f;
  float xOffsetRate = 0.0f;
  float yOffsetRate = 0.0f;
  eng::Ref<eng::Graphic> maskableGraphic;
};
