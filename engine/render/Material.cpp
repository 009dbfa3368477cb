/*
 * Keeps a material's named values in four maps, one for each kind of value, and moves the whole
 * material to and from JSON. Lookups never insert: a missing name gives the caller's fallback, or
 * an empty string for a texture. Reading lays the given keys over what the material already holds,
 * and writing puts out every key that reading knows, so written output can be read back.
 */
#include "engine/render/Material.h"

namespace eng {

float Material::getFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

Color Material::getColor(const std::string& name, Color fallback) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}

glm::vec4 Material::getVector(const std::string& name, glm::vec4 fallback) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? fallback : it->second;
}

std::string Material::getTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? std::string() : it->second;
}

// The kinds do not share names: the same name may sit in several maps at once, and one match in
// any of them is enough.
bool Material::hasProperty(const std::string& name) const {
  return floats_.count(name) || colors_.count(name) || vectors_.count(name) ||
         textures_.count(name);
}

namespace {

// The result refers into `j`, so `j` must outlive the loop that walks it.
const Json& objectAt(const Json& j, const char* key) {
  const Json& v = j.at(key);
  if (!v.is_object()) throw ContentError(std::string("\"") + key + "\" must be an object");
  return v;
}

}  // namespace

// Keys are applied as they are met, so a key that fails leaves the ones before it already set.
void Material::read(const Json& j, const ReadContext& ctx) {
  if (!j.is_object()) throw ContentError("expected a material object, got " + j.dump());
  for (const auto& [key, value] : j.items()) {
    try {
      if (key == "shader") {
        FieldTraits<std::string>::read(shader, value, ctx);
      } else if (key == "mainTexture") {
        FieldTraits<std::string>::read(mainTexture, value, ctx);
      } else if (key == "mainTextureOffset") {
        FieldTraits<glm::vec2>::read(mainTextureOffset, value, ctx);
      } else if (key == "mainTextureScale") {
        FieldTraits<glm::vec2>::read(mainTextureScale, value, ctx);
      } else if (key == "color") {
        FieldTraits<Color>::read(color, value, ctx);
      } else if (key == "floats") {
        for (const auto& [name, f] : objectAt(j, "floats").items()) {
          FieldTraits<float>::read(floats_[name], f, ctx);
        }
      } else if (key == "colors") {
        for (const auto& [name, c] : objectAt(j, "colors").items()) {
          FieldTraits<Color>::read(colors_[name], c, ctx);
        }
      } else if (key == "vectors") {
        for (const auto& [name, v] : objectAt(j, "vectors").items()) {
          if (!v.is_array() || v.empty() || v.size() > 4) {
            throw ContentError("vector \"" + name + "\" needs 1 to 4 numbers");
          }
          // Numbers left out stay zero: [1, 2] becomes (1, 2, 0, 0). The vector is built aside and
          // stored only once each number has been read.
          glm::vec4 out(0.0f);
          for (std::size_t i = 0; i < v.size(); ++i) FieldTraits<float>::read(out[i], v[i], ctx);
          vectors_[name] = out;
        }
      } else if (key == "textures") {
        for (const auto& [name, t] : objectAt(j, "textures").items()) {
          FieldTraits<std::string>::read(textures_[name], t, ctx);
        }
      } else {
        throw ContentError("unknown key");
      }
    } catch (const ContentError& e) {
      // The key is put in front of the reason, so a misspelt "colour" reports: material "colour":
      // unknown key.
      throw ContentError("material \"" + key + "\": " + e.what());
    }
  }
}

// Empty maps are written as empty objects, and vectors always with four numbers, whatever length
// they were read with.
Json Material::write() const {
  Json j = Json::object();
  j["shader"] = shader;
  j["mainTexture"] = mainTexture;
  j["mainTextureOffset"] = FieldTraits<glm::vec2>::write(mainTextureOffset);
  j["mainTextureScale"] = FieldTraits<glm::vec2>::write(mainTextureScale);
  j["color"] = FieldTraits<Color>::write(color);
  Json f = Json::object(), c = Json::object(), v = Json::object(), t = Json::object();
  for (const auto& [name, value] : floats_) f[name] = value;
  for (const auto& [name, value] : colors_) c[name] = FieldTraits<Color>::write(value);
  for (const auto& [name, value] : vectors_)
    v[name] = Json::array({value.x, value.y, value.z, value.w});
  for (const auto& [name, value] : textures_) t[name] = value;
  j["floats"] = f;
  j["colors"] = c;
  j["vectors"] = v;
  j["textures"] = t;
  return j;
}

}  // namespace eng
