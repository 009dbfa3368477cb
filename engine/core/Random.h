#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The engine's one generator. Clock-seeded unless seeded; seeding makes a run repeatable.
class Random {
 public:
  Random();
  explicit Random(std::uint64_t seed);

  void seed(std::uint64_t seed);
  std::uint64_t seedValue() const { return seed_; }

  // Uniform in [min, max] with both ends possible; the bounds may come in either order.
  float range(float min, float max);
  // Uniform in [min, max); returns min when the range is empty, as callers expect.
  int range(int min, int max);
  // Uniform in [0, 1].
  float value();

 private:
  std::uint64_t seed_ = 0;
  std::mt19937_64 engine_;
};

}  // namespace eng
