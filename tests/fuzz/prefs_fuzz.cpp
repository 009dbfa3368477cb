// The preference file: whatever is on disk, the store opens (setting a damaged file aside)
// and holds only 32-bit integers.
#include "FuzzTarget.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto quiet = eng::Log::setSink([](eng::LogLevel, std::string_view) {});
  (void)quiet;
  const auto& file = fuzz::writeInput(eng::PreferenceStore::kFileName, data, size);
  // Every damaged input sets a copy of its own aside; thousands a second would fill the disk.
  struct Tidy {
    const std::filesystem::path& file;
    ~Tidy() {
      for (const auto& copy : eng::PreferenceStore::setAsideCopies(file)) {
        std::filesystem::remove_all(copy);
      }
    }
  } tidy{file};
  eng::PreferenceStore store(file);
  // Whatever was read survives a save and a fresh read unchanged.
  const auto values = store.snapshot();
  store.setInt("fuzz", 1);
  if (!store.save()) return 0;
  eng::PreferenceStore again(file);
  auto expected = values;
  expected["fuzz"] = 1;
  if (again.snapshot() != expected) __builtin_trap();
  return 0;
}
