/*
 * Keeps the process-wide registry of type descriptions and uses them to fill objects from JSON and
 * write them back. A type is registered once, then found by name or by C++ type. Lookups of fields
 * and operations climb the chain of base types. Reading matches each JSON key to a field and lets
 * that field's own read function store the value; bad content comes out as a ContentError. The
 * readers for vectors and colours are here too.
 */
#include "engine/core/Reflect.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

namespace {

// The vector owns the descriptions and the maps point at them. Each description has its own
// allocation, so those pointers stay valid when the vector grows. The std::less<> comparator lets
// byName be searched with a string_view without building a string.
struct Registry {
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::map<std::type_index, TypeInfo*> byIndex;
};

// Created on first use, so types can register during static initialisation whatever the order of
// the source files.
Registry& registry() {
  static Registry r;
  return r;
}

float number(const Json& j) {
  if (!j.is_number()) throw ContentError("expected a number, got " + j.dump());
  return j.get<float>();
}

}  // namespace

GameObject* ReadContext::resolve(const std::string& path) const {
  if (!root) return nullptr;
  Transform* t = root->transform().find(path);
  return t ? &t->gameObject() : nullptr;
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  // The most derived type is searched first, so its field hides a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const auto& f : t->fields) {
      if (f.name == fieldName) return &f;
    }
  }
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const FieldInfo*> out;
  // Base fields come first. If a derived type reuses a name, both entries are listed, and
  // writeFields keeps the derived value when it writes both, because the later one overwrites the
  // earlier.
  if (base) out = base->allFields();
  for (const auto& f : fields) out.push_back(&f);
  return out;
}

const std::function<void(void*)>* TypeInfo::operation(std::string_view opName) const {
  // As with fields, a derived type's operation overrides one of the same name in its base.
  for (const TypeInfo* t = this; t; t = t->base) {
    auto it = t->operations.find(opName);
    if (it != t->operations.end()) return &it->second;
  }
  return nullptr;
}

void TypeInfo::readFields(void* object, const Json& values, const ReadContext& ctx) const {
  if (!values.is_object()) throw ContentError(name + ": expected an object of fields");
  // Values are stored one by one, so when a key throws, the fields read before it keep their new
  // values.
  for (const auto& [key, value] : values.items()) {
    // In a template, a component's "type" and "enabled" belong to the engine, not to fields.
    // A component's own field named like one of those is written inside "fields".
    if (isComponent() && (key == "type" || key == "enabled")) continue;
    if (isComponent() && key == "fields") {
      readFields(object, value, ctx);
      continue;
    }
    const FieldInfo* f = field(key);
    if (!f) throw ContentError(name + ": unknown field \"" + key + "\"");
    try {
      f->read(object, value, ctx);
    } catch (const ContentError& e) {
      // Puts the type's name in front, so the message says where the bad value sits. Exceptions of
      // other kinds pass through unchanged.
      throw ContentError(name + "." + e.what());
    }
  }
}

Json TypeInfo::writeFields(const void* object, bool plainOnly) const {
  Json out = Json::object();
  for (const FieldInfo* f : allFields()) {
    // With plainOnly, references, structs and fields of kind Other are left out of the result.
    if (plainOnly && (f->kind == FieldKind::Ref || f->kind == FieldKind::Other ||
                      f->kind == FieldKind::Struct)) {
      continue;
    }
    out[f->name] = f->write(object);
  }
  return out;
}

TypeInfo& TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
  auto& r = registry();
  TypeInfo* raw = info.get();
  // Tested before anything is inserted, so a refused duplicate leaves the registry as it was.
  if (r.byName.count(raw->name)) throw std::logic_error("type registered twice: " + raw->name);
  r.byName[raw->name] = raw;
  r.byIndex[raw->type] = raw;
  r.types.push_back(std::move(info));
  return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
  auto& r = registry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::findByIndex(std::type_index index) {
  auto& r = registry();
  auto it = r.byIndex.find(index);
  return it == r.byIndex.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::typeOf(const Component& component) {
  // The type recorded when the component was attached comes first. Without one, the lookup goes by
  // the object's dynamic class and gives null if that class is not registered.
  if (component.type()) return component.type();
  return findByIndex(typeid(component));
}

std::vector<const TypeInfo*> TypeRegistry::all() {
  std::vector<const TypeInfo*> out;
  for (const auto& t : registry().types) out.push_back(t.get());
  return out;
}

void FieldTraits<glm::vec2>::read(glm::vec2& v, const Json& j, const ReadContext&) {
  // Elements after the second are ignored: [1, 2, 3] reads as (1, 2).
  if (j.is_array() && j.size() >= 2) {
    v = {number(j[0]), number(j[1])};
  } else if (j.is_object()) {
    // A missing key counts as 0, so {"y": 5} reads as (0, 5), but a key that is present must hold
    // a number.
    v = {number(j.value("x", Json(0.0))), number(j.value("y", Json(0.0)))};
  } else {
    throw ContentError("expected [x, y], got " + j.dump());
  }
}

void FieldTraits<glm::vec3>::read(glm::vec3& v, const Json& j, const ReadContext&) {
  // Two elements leave z at 0, so [1, 2] reads as (1, 2, 0). Unlike the vec2 reader, this one
  // rejects longer arrays.
  if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
    v = {number(j[0]), number(j[1]), j.size() == 3 ? number(j[2]) : 0.0f};
  } else if (j.is_object()) {
    v = {number(j.value("x", Json(0.0))), number(j.value("y", Json(0.0))),
         number(j.value("z", Json(0.0)))};
  } else {
    throw ContentError("expected [x, y, z], got " + j.dump());
  }
}

void FieldTraits<Color>::read(Color& v, const Json& j, const ReadContext&) {
  if (j.is_string()) {
    auto c = Color::parseHtml(j.get<std::string>());
    if (!c) throw ContentError("not a colour: " + j.dump());
    v = *c;
  } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Three elements give an alpha of 1.
    v = {number(j[0]), number(j[1]), number(j[2]), j.size() == 4 ? number(j[3]) : 1.0f};
  } else {
    throw ContentError("expected \"#RRGGBB\" or [r, g, b, a], got " + j.dump());
  }
}

// A null or stale id is written as JSON null. A game object is written as its name, and a
// component as its object's name, a colon and its type name, such as "Door:Hinge".
Json writeObjectRef(ObjectId id) {
  Object* o = Object::find(id);
  if (!o) return nullptr;
  if (auto* go = dynamic_cast<GameObject*>(o)) return go->name;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().name + ":" + c->typeName();
  return nullptr;
}

}  // namespace eng
