#include "engine/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

// A copy belongs to no object yet and has run no hook; only its settings are copied.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

std::uint32_t Component::classIndexOf(const Component& component) {
  // Keyed by the type's name, not its type_info's address: two copies of one type_info (from
  // different libraries) are still one class.
  static std::unordered_map<std::type_index, std::uint32_t> indices;
  const auto [it, added] = indices.try_emplace(std::type_index(typeid(component)),
                                               static_cast<std::uint32_t>(indices.size()));
  return it->second;
}

const std::string& Component::typeName() const {
  static const std::string unknown = "Component";
  return type_ ? type_->name : unknown;
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (owner_ && owner_->engine()) owner_->engine()->enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

}  // namespace eng
