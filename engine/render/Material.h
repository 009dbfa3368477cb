#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Reflect.h"

namespace eng {

// What a renderer draws with: a shader, found by name when drawn, and the named properties that
// shader reads. Each renderer holds its own copy, so changing one line's texture offset never
// scrolls another's.
//
// In a template:
//   "material": {"shader": "Sprites/Default", "mainTexture": "Sprites/Effect/laser",
//                "mainTextureOffset": [0, 0], "mainTextureScale": [1, 1], "color": "#FFFFFF",
//                "floats": {"_Speed": 1.5}, "colors": {"_FlowColor": "#FFE080"},
//                "vectors": {"_Dir": [1, 0, 0, 0]}, "textures": {"_FlowTex": "Sprites/..."}}
// Every key is optional; an unknown key is a content error.
class Material {
 public:
  static constexpr const char* kDefaultShader = "Sprites/Default";

  std::string shader = kDefaultShader;
  std::string mainTexture;
  glm::vec2 mainTextureOffset{0.0f};
  glm::vec2 mainTextureScale{1.0f};
  Color color = Color::white();

  float getFloat(const std::string& name, float fallback = 0.0f) const;
  void setFloat(const std::string& name, float value) { floats_[name] = value; }
  Color getColor(const std::string& name, Color fallback = Color::white()) const;
  void setColor(const std::string& name, const Color& value) { colors_[name] = value; }
  glm::vec4 getVector(const std::string& name, glm::vec4 fallback = glm::vec4(0.0f)) const;
  void setVector(const std::string& name, const glm::vec4& value) { vectors_[name] = value; }
  std::string getTexture(const std::string& name) const;
  void setTexture(const std::string& name, const std::string& resourcePath) {
    textures_[name] = resourcePath;
  }
  bool hasProperty(const std::string& name) const;

  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, glm::vec4>& vectors() const { return vectors_; }
  const std::map<std::string, std::string>& textures() const { return textures_; }

  void read(const Json& j, const ReadContext& ctx);
  Json write() const;

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, glm::vec4> vectors_;
  std::map<std::string, std::string> textures_;
};

template <>
struct FieldTraits<Material> {
  static constexpr FieldKind kind = FieldKind::Struct;
  static void read(Material& v, const Json& j, const ReadContext& ctx) { v.read(j, ctx); }
  static Json write(const Material& v) { return v.write(); }
};

}  // namespace eng
