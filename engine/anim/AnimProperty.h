#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

// One sampled value of an animated property; a property uses as many of the four numbers as
// its `size` says.
using AnimValue = glm::vec4;
// Writes a sampled value to whatever a property was bound to.
using AnimSetter = std::function<void(const AnimValue&)>;

// How an animation track reaches a property of an object. The animator only knows property
// names; each module that owns something animatable (transforms here, sprite and UI alpha in
// the render and UI modules) registers a binder for it.
struct AnimProperty {
  int size = 1;          // numbers per keyframe value (1 to 4)
  bool stepped = false;  // holds each key's value until the next key instead of blending
  // The setter for `target`, or an empty function when the object has nothing this binder
  // can write to. A setter outlives frames, so it should hold the component through a Ref.
  std::function<AnimSetter(GameObject& target)> bind;
};

class AnimProperties {
 public:
  // Several binders may share a name ("alpha" for sprites, images and texts): binding tries
  // them in registration order and takes the first that accepts the object. Binders of one
  // name must agree on size and stepping; a mismatch throws std::logic_error.
  static void add(const std::string& name, AnimProperty property);
  static bool has(std::string_view name);
  // Size and stepping of a property name, from its first binder; null when unknown.
  static const AnimProperty* find(std::string_view name);
  // The setter of the first binder that accepts `target`; empty when none does.
  static AnimSetter bind(std::string_view name, GameObject& target);
  static std::vector<std::string> names();
  // "active", "position", "rotation" and "scale", once per process.
  static void addTransformProperties();
};

}  // namespace eng
