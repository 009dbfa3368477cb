// The --script reader: a bad line is std::invalid_argument naming the file, line and text.
#include <stdexcept>
#include <string>

#include "FuzzTarget.h"
#include "engine/app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    for (const auto& a : eng::ScriptRunner::parse(std::string(fuzz::text(data, size)), "fuzz")) {
      // What the runner does with a tick must stay a number: a tap lifts at the next one.
      if (a.tick < 1 || a.tick > eng::ScriptRunner::kMaxTick) __builtin_trap();
    }
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
