#pragma once

// One libFuzzer target per reader of outside content. The same source builds two ways: with
// libFuzzer (the fuzz preset, scripts/fuzz.sh) and with ReplayMain.cpp, which runs the committed
// corpus and every crash input found as an ordinary test. A target accepts the reader's own
// clear errors (a content error naming the place); anything else escapes and is a finding.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A file of this process's own holding the input, for readers that take a path.
inline const std::filesystem::path& inputFile(const std::filesystem::path& name) {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("wheelshot-fuzz-" + std::to_string(::getpid()));
  static const std::filesystem::path file = [&] {
    std::filesystem::create_directories(dir);
    return dir / name;
  }();
  return file;
}

inline const std::filesystem::path& writeInput(const std::filesystem::path& name,
                                               const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& file = inputFile(name);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

}  // namespace fuzz
