#pragma once

#include <map>
#include <string>

#include "engine/prefs/PreferenceStore.h"

// What the crash writer saves as generation `generation`: every key carries the generation, and
// the number of keys changes from one generation to the next so the file grows and shrinks.
// Shared by the writer process and the test that checks what it left behind.
namespace crash_state {

inline constexpr const char* kGenerationKey = "generation";
inline constexpr int kMaxKeys = 200;

inline int keyCount(int generation) {
  return 20 + (generation * 37) % (kMaxKeys - 20);
}

inline std::string key(int index) {
  return "Last value " + std::to_string(index);
}

inline std::map<std::string, int> expected(int generation) {
  std::map<std::string, int> values;
  if (generation == 0) return values;  // nothing saved yet
  values[kGenerationKey] = generation;
  for (int i = 0; i < keyCount(generation); ++i) values[key(i)] = generation;
  return values;
}

inline void apply(eng::PreferenceStore& store, int generation) {
  store.setInt(kGenerationKey, generation);
  for (int i = 0; i < kMaxKeys; ++i) {
    if (i < keyCount(generation)) {
      store.setInt(key(i), generation);
    } else {
      store.deleteKey(key(i));
    }
  }
}

}  // namespace crash_state
