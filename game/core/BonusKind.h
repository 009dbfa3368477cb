#pragma once

#include <cstdint>

// The kinds of special level, by the special table's `type`: the values are the table's, so a
// row read from the table is cast to this type and a value no kind has falls to `default`.
enum class SpecialKind : std::int32_t {
  Happy = 0,      // bottles thrown across the screen one by one, then the falling object
  Crazy = 1,      // a full ring of targets and unlimited bullets against the timer
  DoubleGun = 2,  // two guns against a rising target with a life bar
};

// The kind of a table's `type`.
constexpr SpecialKind SpecialKindOf(std::int32_t type) {
  return static_cast<SpecialKind>(type);
}

// Whether a table's `type` names a kind.
constexpr bool IsSpecialKind(std::int32_t type) {
  return type >= static_cast<std::int32_t>(SpecialKind::Happy) &&
         type <= static_cast<std::int32_t>(SpecialKind::DoubleGun);
}

// The event log's name of a kind: "happy", "crazy", "double_gun"; "unknown" for a type no
// kind has.
constexpr const char* SpecialKindName(std::int32_t type) {
  switch (SpecialKindOf(type)) {
    case SpecialKind::Happy:
      return "happy";
    case SpecialKind::Crazy:
      return "crazy";
    case SpecialKind::DoubleGun:
      return "double_gun";
  }
  return "unknown";
}
