/*
 * Draws floats and integers from one 64-bit Mersenne Twister and keeps the seed it started from.
 * All draws advance the same sequence, so a run repeats only if the calls come in the same order.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace eng {

Random::Random()
    : Random(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

Random::Random(std::uint64_t s) {
  seed(s);
}

void Random::seed(std::uint64_t s) {
  seed_ = s;
  engine_.seed(s);
}

float Random::value() {
  // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
  constexpr std::uint64_t kSteps = (1u << 24) - 1;
  const std::uint64_t bits = engine_() >> 40;
  return static_cast<float>(static_cast<double>(bits) / static_cast<double>(kSteps));
}

float Random::range(float min, float max) {
  if (min > max) std::swap(min, max);
  const float t = value();
  const float v = min + (max - min) * t;
  // Rounding in the line above could land just outside the bounds.
  return std::fmin(std::fmax(v, min), max);
}

int Random::range(int min, int max) {
  // An empty range draws nothing and leaves the sequence where it was.
  if (max <= min) return min;
  // Widened first, since max - min can overflow an int. The distribution includes both ends, hence
  // span - 1: range(0, 3) gives 0, 1 or 2.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  std::uniform_int_distribution<std::uint64_t> dist(0, span - 1);
  return static_cast<int>(static_cast<std::int64_t>(min) +
                          static_cast<std::int64_t>(dist(engine_)));
}

}  // namespace eng
