// Saves generation after generation of the crash test's state until it is killed. Reports on
// standard output "ready <generation>" once the store has loaded, then "saved <generation>" after
// each save() has returned, so the test knows which generations certainly reached the disk.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "CrashState.h"
#include "engine/prefs/PreferenceStore.h"

namespace {
void report(const std::string& line) {
  std::string text = line + "\n";
  // Unbuffered on purpose: a SIGKILL must not swallow a line about a save that already happened.
  if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::_Exit(3);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <preferences file>\n", argv[0]);
    return 2;
  }
  eng::PreferenceStore store(argv[1]);
  int generation = store.getInt(crash_state::kGenerationKey, 0);
  report("ready " + std::to_string(generation));
  for (;;) {
    ++generation;
    crash_state::apply(store, generation);
    if (!store.save()) return 1;
    report("saved " + std::to_string(generation));
  }
}
