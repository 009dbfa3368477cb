// Reads the 16-bit PCM WAV files our synthesiser writes, strictly enough to catch a bad header.
#pragma once

#include <string>
#include <vector>

struct WavData {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::vector<float> samples;  // interleaved, in [-1, 1)
  double seconds() const {
    return channels > 0 && sampleRate > 0
               ? static_cast<double>(samples.size()) / channels / sampleRate
               : 0.0;
  }
};

// Empty error on success; otherwise what is wrong with the file.
std::string readWav(const std::string& path, WavData& out);
