#include "game/services/ExtendMethods.h"

namespace {

// Thousands separated by commas ("#,0"): -12345 -> "-12,345".
std::string grouped(std::int64_t n) {
  const bool negative = n < 0;
  // Through unsigned, so the most negative value has a magnitude too.
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const int len = static_cast<int>(digits.size());
  for (int i = 0; i < len; ++i) {
    if (i > 0 && (len - i) % 3 == 0) out += ',';
    out += digits[static_cast<std::size_t>(i)];
  }
  return negative ? "-" + out : out;
}

}  // namespace

void ExtendMethods::Raise(const std::function<void()>& callback) {
  if (callback) callback();
}

std::string ExtendMethods::KiloFormat(std::int32_t n) {
  if (n >= 100000000) return grouped(n / 1000000) + "M";
  if (n >= 10000000) return std::to_string(n / 1000000) + "M";
  if (n >= 100000) return grouped(n / 1000) + "K";
  if (n >= 10000) return std::to_string(n / 1000) + "K";
  return grouped(n);
}

std::string ExtendMethods::KiloFormat(std::int64_t n) {
  if (n >= 100000000000000LL) return grouped(n / 1000000000000LL) + "T";
  if (n >= 10000000000000LL) return std::to_string(n / 1000000000000LL) + "T";
  if (n >= 100000000000LL) return grouped(n / 1000000000LL) + "B";
  if (n >= 10000000000LL) return std::to_string(n / 1000000000LL) + "B";
  if (n >= 100000000LL) return grouped(n / 1000000LL) + "M";
  if (n >= 10000000LL) return std::to_string(n / 1000000LL) + "M";
  if (n >= 100000LL) return grouped(n / 1000LL) + "K";
  return grouped(n);
}
