#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Small helpers on common types: null-safe raising of callbacks, an in-place shuffle and the
// short form of large numbers.
class ExtendMethods {
 public:
  // Shared by Shuffle; seeded from the clock once per run.
  static inline std::mt19937 rng{static_cast<std::mt19937::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count())};

  static void Raise(const std::function<void()>& callback);
  template <class T>
  static void Raise(const std::function<void(T)>& callback, T value) {
    if (callback) callback(std::move(value));
  }

  // Fisher-Yates from the end; a list of 0 or 1 elements draws nothing.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    auto n = static_cast<long long>(list.size());
    while (n > 1) {
      std::uniform_int_distribution<long long> pick(0, n - 1);
      const long long k = pick(rng);
      --n;
      using std::swap;
      swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
  }

  // 12,345 -> "12K", 1,234,567 -> "1,234K", 12,345,678 -> "12M".
  static std::string KiloFormat(std::int32_t n);
  // As above, with billions ("B") and trillions ("T") and no short form below 100,000.
  static std::string KiloFormat(std::int64_t n);
};
