/*
 * Reads a whole WAV file into memory, checks its header and walks its chunks until it has the
 * samples as floats. The result is an empty string on success and otherwise the reason for
 * refusal, in which case the output may already be partly filled. The format chunk must come
 * before the data, and unknown chunks are skipped.
 */
#include "WavReader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::uint32_t le32(const unsigned char* p) {
  // The top byte is widened to unsigned first, since shifting a value of 128 or more by 24 would
  // overflow an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::string readWav(const std::string& path, WavData& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open";
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return "not a RIFF/WAVE file";
  if (le32(bytes.data() + 4) + 8 != bytes.size()) return "RIFF size does not match the file";
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    const std::uint32_t size = le32(chunk + 4);
    if (at + 8 + size > bytes.size()) return "chunk runs past the end";
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || le16(chunk + 8) != 1) return "not PCM";
      out.channels = le16(chunk + 10);
      out.sampleRate = static_cast<int>(le32(chunk + 12));
      out.bitsPerSample = le16(chunk + 22);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return "data before fmt";
      if (out.bitsPerSample != 16) return "not 16-bit";
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i) {
        const auto v = static_cast<std::int16_t>(le16(chunk + 8 + 2 * i));
        out.samples[i] = static_cast<float>(v) / 32768.0f;
      }
      return {};
    }
    // Chunks are padded to an even length: a size of 5 moves on by 14 bytes.
    at += 8 + size + (size & 1);
  }
  return "no data chunk";
}
