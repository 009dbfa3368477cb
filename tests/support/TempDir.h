#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testsupport {

// CTest runs every test in its own process, side by side, so a folder named after the test,
// the process's seed or an address can be shared by two running tests, and one's clean-up
// pulls the files from under the other. The system hands out a fresh name instead.
inline std::filesystem::path uniqueTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder from " + pattern);
  }
  return pattern;
}

// A folder name of this process's own under the temporary folder, the same each time it is
// asked for: for fixtures that name their folder before and after the test. The process id
// keeps it apart from the same test run elsewhere at the same time (CTest runs each test in a
// process of its own).
inline std::filesystem::path processTempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
}

}  // namespace testsupport
