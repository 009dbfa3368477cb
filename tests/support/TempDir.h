#pragma once

#include <stdlib.h>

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

}  // namespace testsupport
