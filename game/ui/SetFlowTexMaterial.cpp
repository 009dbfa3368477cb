/*
 * Measures once, in awake, what share of its texture the image's sprite covers, then writes those
 * rates and the tunable settings into the graphic's material at start and again on every update. A
 * changed setting therefore shows by the next update, while the rates stay as awake found them. A
 * graphic that is not an Image keeps its own material and the whole-texture rates.
 */
#include "game/ui/SetFlowTexMaterial.h"

#include <charconv>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace {

constexpr const char* kFlowlightShader = "UI/Unlit/Flowlight";

// The shortest text that reads back as the same float: 1, 0.25, 0.5.
std::string shortest(float v) {
  // Even a long result such as -1.1754944e-38 fits easily in 32 characters; to_chars writes no
  // terminator, so the string ends at result.ptr.
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, result.ptr);
}

}  // namespace

void SetFlowTexMaterial::awake() {
  maskableGraphic = gameObject().getComponent<eng::Graphic>();
  if (auto* image = dynamic_cast<eng::Image*>(maskableGraphic.get())) {
    eng::Material material;
    material.shader = kFlowlightShader;
    image->material = material;
    eng::SpriteRect r;
    glm::vec2 size;
    // Without a picture there is no rectangle to measure; the whole-texture rates stay.
    if (image->textureRect(r, size)) {
      // A sprite 128 wide at x 256 in a texture 1024 wide gives widthRate 0.125 and xOffsetRate
      // 0.25.
      widthRate = r.width / size.x;
      heightRate = r.height / size.y;
      xOffsetRate = r.x / size.x;
      yOffsetRate = r.y / size.y;
    }
  }
  eng::Log::info(" widthRate" + shortest(widthRate) + ", heightRate" + shortest(heightRate) +
                 "\xEF\xBC\x8C xOffsetRate" + shortest(xOffsetRate) + "\xEF\xBC\x8C yOffsetRate" +
                 shortest(yOffsetRate));
}

void SetFlowTexMaterial::start() {
  SetShader();
}

void SetFlowTexMaterial::update() {
  SetShader();
}

void SetFlowTexMaterial::SetShader() {
  eng::Graphic* graphic = maskableGraphic.get();
  if (!graphic) return;
  // Taken by reference, so the values land in the graphic's own material and not in a copy.
  eng::Material& m = graphic->material;
  m.setTexture("_FlowTex", flowTex);
  m.setColor("_FlowlightColor", tintCol);
  m.setFloat("_MoveSpeed", speed);
  m.setVector("_Tiling", glm::vec4(tiling.x, tiling.y, 0.0f, 0.0f));
  m.setFloat("_AmScale", amScale);
  m.setFloat("_WidthRate", widthRate);
  m.setFloat("_HeightRate", heightRate);
  m.setFloat("_XOffset", xOffsetRate);
  m.setFloat("_YOffset", yOffsetRate);
  m.setFloat("_ClipSoftX", 10.0f);
  m.setFloat("_ClipSoftY", 10.0f);
  m.setFloat("_Width", width);
}

void SetFlowTexMaterial::reflect(eng::TypeBuilder<SetFlowTexMaterial>& t) {
  t.field("flowTex", &SetFlowTexMaterial::flowTex)
      .field("tintCol", &SetFlowTexMaterial::tintCol)
      .field("speed", &SetFlowTexMaterial::speed)
      .field("tiling", &SetFlowTexMaterial::tiling)
      .field("amScale", &SetFlowTexMaterial::amScale)
      .field("width", &SetFlowTexMaterial::width)
      .op("SetShader", &SetFlowTexMaterial::SetShader);
}
