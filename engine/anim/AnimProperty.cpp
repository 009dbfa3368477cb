#include "engine/anim/AnimProperty.h"

#include <map>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {

namespace {

struct Entry {
  AnimProperty shape;  // size and stepping of the first binder
  std::vector<AnimProperty> binders;
};

std::map<std::string, Entry, std::less<>>& registry() {
  static std::map<std::string, Entry, std::less<>> properties;
  return properties;
}

// Transform binders: every object has a transform, so they always accept.
AnimProperty transformProperty(int size, bool stepped,
                               std::function<void(GameObject&, const AnimValue&)> write) {
  AnimProperty p;
  p.size = size;
  p.stepped = stepped;
  p.bind = [write = std::move(write)](GameObject& target) -> AnimSetter {
    return [ref = Ref<GameObject>(&target), write](const AnimValue& v) {
      if (GameObject* o = ref.get()) write(*o, v);
    };
  };
  return p;
}

}  // namespace

void AnimProperties::add(const std::string& name, AnimProperty property) {
  if (property.size < 1 || property.size > 4) {
    throw std::logic_error("animated property \"" + name + "\" must have 1 to 4 numbers");
  }
  if (!property.bind) throw std::logic_error("animated property \"" + name + "\" has no binder");
  auto& r = registry();
  auto it = r.find(name);
  if (it == r.end()) {
    Entry e;
    e.shape = property;
    e.binders.push_back(std::move(property));
    r.emplace(name, std::move(e));
    return;
  }
  if (it->second.shape.size != property.size || it->second.shape.stepped != property.stepped) {
    throw std::logic_error("animated property \"" + name +
                           "\" registered again with another size or stepping");
  }
  it->second.binders.push_back(std::move(property));
}

bool AnimProperties::has(std::string_view name) {
  return find(name) != nullptr;
}

const AnimProperty* AnimProperties::find(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : &it->second.shape;
}

AnimSetter AnimProperties::bind(std::string_view name, GameObject& target) {
  auto& r = registry();
  auto it = r.find(name);
  if (it == r.end()) return {};
  for (const AnimProperty& binder : it->second.binders) {
    if (AnimSetter setter = binder.bind(target)) return setter;
  }
  return {};
}

std::vector<std::string> AnimProperties::names() {
  std::vector<std::string> out;
  for (const auto& [name, entry] : registry()) out.push_back(name);
  return out;
}

void AnimProperties::addTransformProperties() {
  static const bool added = [] {
    add("active", transformProperty(1, true, [](GameObject& o, const AnimValue& v) {
          const bool active = v.x >= 0.5f;
          if (o.activeSelf() != active) o.setActive(active);
        }));
    add("position", transformProperty(2, false, [](GameObject& o, const AnimValue& v) {
          const glm::vec3& p = o.transform().localPosition();
          o.transform().setLocalPosition({v.x, v.y, p.z});
        }));
    add("rotation", transformProperty(1, false, [](GameObject& o, const AnimValue& v) {
          o.transform().setLocalRotation(v.x);
        }));
    add("scale", transformProperty(2, false, [](GameObject& o, const AnimValue& v) {
          const glm::vec3& s = o.transform().localScale();
          o.transform().setLocalScale({v.x, v.y, s.z});
        }));
    return true;
  }();
  (void)added;
}

}  // namespace eng
