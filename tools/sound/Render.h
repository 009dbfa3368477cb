// Turns a recipe into samples.
#pragma once

#include <vector>

#include "Recipe.h"

namespace synth {

inline constexpr int kSampleRate = 44100;

// Interleaved samples in [-1, 1], peak-normalised to the recipe's peakDb, faded at both ends
// unless the recipe loops. Throws std::runtime_error if the result is silent.
std::vector<float> render(const Recipe& recipe);

}  // namespace synth
