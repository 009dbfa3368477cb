// 16-bit PCM WAV output.
#pragma once

#include <string>
#include <vector>

namespace synth {

// Writes interleaved samples in [-1, 1] as 16-bit PCM; throws std::runtime_error on failure.
// The file is written beside its final name and renamed, so a failed run never leaves a
// truncated sound for the game to load.
void writeWav(const std::string& path, const std::vector<float>& samples, int channels,
              int sampleRate);

}  // namespace synth
