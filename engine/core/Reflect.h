#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/Ref.h"

namespace eng {

using Json = nlohmann::json;
class GameObject;

// What a field read needs besides the value: the root of the tree being built, so that
// references written as child paths can be resolved.
struct ReadContext {
  GameObject* root = nullptr;
  GameObject* resolve(const std::string& path) const;
};

// Comes from FieldTraits<M>::kind. Enum members report Int as well, so a field of kind Int may
// really be an enum.
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Ref, List, Struct, Other };

// Access to one member with its type erased. The closures cast the void* back without a check, so
// it must point to an object of the class the field was declared on. remap stays empty when the
// member's traits have none, so test it before calling.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Other;
  std::function<void(void* object, const Json& value, const ReadContext& ctx)> read;
  std::function<Json(const void* object)> write;
  // References only: re-targets the reference through `map` (used when a tree is copied).
  std::function<void(void* object, const std::function<ObjectId(ObjectId)>& map)> remap;
};

// Everything the engine knows about a registered class: its fields in declared order (a base
// class's first), its named operations and, for components, how to make and copy one.
class TypeInfo {
 public:
  std::string name;
  std::type_index type = typeid(void);
  // Null unless reflect calls TypeBuilder::base. It points at the base's own registry entry and
  // does not own it.
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(void*)>, std::less<>> operations;
  // Empty for types that are not components, and for components that are abstract or lack a
  // default constructor, so test it before calling.
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::function<bool(const Component&)> isInstance;
  // Components of this class have an update hook of their own.
  bool updates = true;

  const FieldInfo* field(std::string_view fieldName) const;
  // Every field, base classes first.
  std::vector<const FieldInfo*> allFields() const;
  const std::function<void(void*)>* operation(std::string_view opName) const;
  // Tells by create, so an abstract component type answers false here although its isInstance is
  // set.
  bool isComponent() const { return static_cast<bool>(create); }

  // Reads every field present in `values`; unknown keys are a content error.
  void readFields(void* object, const Json& values, const ReadContext& ctx) const;
  // With plainOnly, references and nested structs are left out: what a report shows.
  Json writeFields(const void* object, bool plainOnly = false) const;
};

// How values of one C++ type are read from and written to JSON.
template <class V, class = void>
struct FieldTraits;

template <class T>
class TypeBuilder;

// A class takes part in reflection by offering `static void reflect(TypeBuilder<T>&)`.
template <class T>
concept Reflectable = requires(TypeBuilder<T>& builder) {
  T::reflect(builder);
};

// Defined with GameObject; declared here so that reference fields can resolve components.
template <class T>
T* componentOf(GameObject* object);

class TypeRegistry {
 public:
  template <class T>
  static TypeInfo& registerType(const std::string& name);
  static const TypeInfo* find(std::string_view name);
  template <class T>
  static const TypeInfo* findByType() {
    return findByIndex(typeid(T));
  }
  static const TypeInfo* findByIndex(std::type_index index);
  // The most derived registered type of a live component.
  static const TypeInfo* typeOf(const Component& component);
  static std::vector<const TypeInfo*> all();

 private:
  static TypeInfo& add(std::unique_ptr<TypeInfo> info);
};

// Handed to a class's reflect. Each call returns the builder so declarations can be chained, and
// fields keep the order in which they were declared.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // C is deduced apart from T because the address of an inherited member has the base's type: with
  // x declared in B, &T::x is an M B::*.
  template <class M, class C>
  TypeBuilder& field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<M>::kind;
    f.read = [member, name](void* o, const Json& j, const ReadContext& ctx) {
      // Both error types leave as a ContentError that names the field, so callers have one type to
      // catch. A bad third entry in a list of floats reads: field "speeds": item 2: expected a
      // number, got "x".
      try {
        FieldTraits<M>::read(static_cast<T*>(o)->*member, j, ctx);
      } catch (const ContentError& e) {
        throw ContentError("field \"" + name + "\": " + e.what());
      } catch (const Json::exception& e) {
        throw ContentError("field \"" + name + "\": " + e.what());
      }
    };
    f.write = [member](const void* o) {
      return FieldTraits<M>::write(static_cast<const T*>(o)->*member);
    };
    // Asks whether the member's traits offer remap at all. A float leaves FieldInfo::remap empty,
    // while a Ref or a list of Refs gets a closure.
    if constexpr (requires(M & m, const std::function<ObjectId(ObjectId)>& fn) {
                    FieldTraits<M>::remap(m, fn);
                  }) {
      f.remap = [member](void* o, const std::function<ObjectId(ObjectId)>& fn) {
        FieldTraits<M>::remap(static_cast<T*>(o)->*member, fn);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class C>
  TypeBuilder& op(const std::string& name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>);
    // Assigning by name means a later operation with the same name replaces the earlier one.
    info_.operations[name] = [method](void* o) { (static_cast<T*>(o)->*method)(); };
    return *this;
  }

  // For operations that are not a plain member function, such as a lambda taking T&. A pointer to
  // a void member function without arguments prefers the template overload above.
  TypeBuilder& op(const std::string& name, std::function<void(T&)> fn) {
    info_.operations[name] = [fn = std::move(fn)](void* o) { fn(*static_cast<T*>(o)); };
    return *this;
  }

  template <class B>
  TypeBuilder& base() {
    // The pointer is looked up once, here, so the base must already be registered; otherwise this
    // throws while the derived class is being registered.
    info_.base = TypeRegistry::findByType<B>();
    if (!info_.base) throw std::logic_error("base type registered after " + info_.name);
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
TypeInfo& TypeRegistry::registerType(const std::string& name) {
  // Registering a type again returns the first entry, ignores the new name and does not run
  // reflect again, so fields are not listed twice. The entry was created non-const, which makes
  // the const_cast valid.
  if (const TypeInfo* existing = findByType<T>()) return const_cast<TypeInfo&>(*existing);
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = typeid(T);
  if constexpr (std::is_base_of_v<Component, T>) {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    // The closure casts to T unchecked and copies just the T part, so pass it a component whose
    // exact type is T. A more derived one would lose its own members.
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
      info->clone = [](const Component& c) {
        return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
      };
    }
    // Uses dynamic_cast, so objects of classes derived from T count as instances too.
    info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info->updates = hasOwnUpdate<T>();
  }
  TypeInfo& stored = add(std::move(info));
  // A class that merely inherits its base's reflect is not Reflectable, because a TypeBuilder<T>
  // is not a TypeBuilder of the base. It is still registered, but without fields, operations or a
  // base link.
  if constexpr (Reflectable<T>) {
    TypeBuilder<T> builder(stored);
    T::reflect(builder);
  }
  return stored;
}

// ---- value traits ----

template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static void read(bool& v, const Json& j, const ReadContext&) {
    if (j.is_boolean()) {
      v = j.get<bool>();
    } else if (j.is_number()) {
      // Numbers are accepted as flags: 0 reads as false, and 1 or 0.5 as true.
      v = j.get<double>() != 0.0;
    } else {
      throw ContentError("expected a bool, got " + j.dump());
    }
  }
  static Json write(bool v) { return v; }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
  static constexpr FieldKind kind = FieldKind::Int;
  // A number past the field's range is refused, not wrapped: converting an out-of-range
  // double to an integer is undefined behaviour, and a wrapped whole number is a wrong one.
  static void read(V& v, const Json& j, const ReadContext&) {
    using Limits = std::numeric_limits<V>;
    if (j.is_number_unsigned()) {
      if (std::in_range<V>(j.get<std::uint64_t>())) {
        v = static_cast<V>(j.get<std::uint64_t>());
        return;
      }
    } else if (j.is_number_integer()) {
      if (std::in_range<V>(j.get<std::int64_t>())) {
        v = static_cast<V>(j.get<std::int64_t>());
        return;
      }
    } else if (j.is_number_float()) {
      // max() + 1.0 is a power of two, exact as a double, where max() itself may round up.
      const double d = j.get<double>();
      if (d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) + 1.0 &&
          d == std::trunc(d)) {
        v = static_cast<V>(d);
        return;
      }
    }
    throw ContentError("expected a whole number, got " + j.dump());
  }
  static Json write(V v) { return v; }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_enum_v<V>>> {
  static constexpr FieldKind kind = FieldKind::Int;
  static void read(V& v, const Json& j, const ReadContext&) {
    if (!j.is_number_integer()) throw ContentError("expected a whole number, got " + j.dump());
    // Enums are stored as their underlying number, so renumbering the enumerators changes what
    // existing content means.
    v = static_cast<V>(j.get<std::underlying_type_t<V>>());
  }
  static Json write(V v) { return static_cast<std::underlying_type_t<V>>(v); }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static constexpr FieldKind kind = FieldKind::Float;
  static void read(V& v, const Json& j, const ReadContext&) {
    // Whole numbers are accepted as well, so content may write 3 for 3.0.
    if (!j.is_number()) throw ContentError("expected a number, got " + j.dump());
    v = j.get<V>();
  }
  static Json write(V v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static void read(std::string& v, const Json& j, const ReadContext&) {
    // Null reads as the empty text and does not keep the member's earlier value.
    if (j.is_null()) {
      v.clear();
    } else if (j.is_string()) {
      v = j.get<std::string>();
    } else {
      throw ContentError("expected a text, got " + j.dump());
    }
  }
  static Json write(const std::string& v) { return v; }
};

template <>
struct FieldTraits<glm::vec2> {
  static constexpr FieldKind kind = FieldKind::Vec2;
  static void read(glm::vec2& v, const Json& j, const ReadContext&);
  static Json write(const glm::vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<glm::vec3> {
  static constexpr FieldKind kind = FieldKind::Vec3;
  static void read(glm::vec3& v, const Json& j, const ReadContext&);
  static Json write(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static void read(Color& v, const Json& j, const ReadContext&);
  static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// A reference inside a template is written as the path of names from the template's root
// ("" is the root itself, "Gun/Muzzle" a grandchild); a component reference takes the first
// component of its type on that object.
Json writeObjectRef(ObjectId id);
template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr FieldKind kind = FieldKind::Ref;
  static void read(Ref<T>& v, const Json& j, const ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string()) throw ContentError("expected a child path, got " + j.dump());
    // The target, and its component if T is one, must exist by the time the field is read: a path
    // without a match throws and is not tried again later.
    GameObject* target = ctx.resolve(j.get<std::string>());
    if (!target) throw ContentError("no object at path \"" + j.get<std::string>() + "\"");
    if constexpr (std::is_same_v<T, GameObject>) {
      v = Ref<T>(target);
    } else {
      T* c = componentOf<T>(target);
      if (!c) throw ContentError("no such component at \"" + j.get<std::string>() + "\"");
      v = Ref<T>(c);
    }
  }
  static Json write(const Ref<T>& v) { return writeObjectRef(v.id()); }
  static void remap(Ref<T>& v, const std::function<ObjectId(ObjectId)>& map) {
    // The map is also called for a reference that is not set, so it must accept the id such a
    // reference gives.
    v.rebind(map(v.id()));
  }
};

template <class V>
struct FieldTraits<std::vector<V>> {
  static constexpr FieldKind kind = FieldKind::List;
  static void read(std::vector<V>& v, const Json& j, const ReadContext& ctx) {
    if (!j.is_array()) throw ContentError("expected a list, got " + j.dump());
    // The list is replaced, not appended to. If an item fails, the items read before it stay in
    // the vector.
    v.clear();
    v.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      // Each item starts from V's defaults, so a key left out of a row takes the default and
      // nothing from the old row. V must be default constructible.
      V item{};
      try {
        FieldTraits<V>::read(item, j[i], ctx);
      } catch (const ContentError& e) {
        throw ContentError("item " + std::to_string(i) + ": " + e.what());
      }
      v.push_back(std::move(item));
    }
  }
  static Json write(const std::vector<V>& v) {
    Json out = Json::array();
    for (const auto& item : v) out.push_back(FieldTraits<V>::write(item));
    return out;
  }
  // The constraint makes remap exist just for lists whose items have one, which is what the check
  // in TypeBuilder::field looks for.
  static void remap(std::vector<V>& v, const std::function<ObjectId(ObjectId)>& map) requires
      requires(V& x) {
    FieldTraits<V>::remap(x, map);
  }
  {
    for (auto& item : v) FieldTraits<V>::remap(item, map);
  }
};

// A plain reflected struct (a table row, say) nested as a JSON object.
template <class V>
struct FieldTraits<V, std::enable_if_t<Reflectable<V> && !std::is_base_of_v<Component, V>>> {
  // Component types are excluded, so they cannot be nested by value as a field through these
  // traits.
  static constexpr FieldKind kind = FieldKind::Struct;
  static const TypeInfo& info() {
    // Looked up at each use, not when the field is declared, so a struct may be registered after
    // the class that contains it, as long as that happens before the first read or write.
    const TypeInfo* t = TypeRegistry::findByType<V>();
    if (!t) throw ContentError("type is not registered");
    return *t;
  }
  static void read(V& v, const Json& j, const ReadContext& ctx) {
    if (!j.is_object()) throw ContentError("expected an object, got " + j.dump());
    info().readFields(&v, j, ctx);
  }
  static Json write(const V& v) { return info().writeFields(&v); }
};

}  // namespace eng
