#include "game/ui/BonusResult.h"

#include <algorithm>
#include <cmath>

#include "game/core/BonusKind.h"

namespace BonusResult {

namespace {

// A share of the level's targets scaled by `scale`; a level that started without targets has
// no share to give, rather than a division by zero.
std::int32_t share(std::int32_t part, std::int32_t whole, double scale) {
  if (whole == 0) return 0;
  return static_cast<std::int32_t>(static_cast<double>(part) / static_cast<double>(whole) * scale);
}

}  // namespace

std::int32_t CrazyTimePart(float lassTime) {
  const float seconds = lassTime / 1000.0f;
  // Two decimals, halves to even (rint rounds to nearest even in the default mode).
  const double rounded = std::rint(static_cast<double>(seconds) * 100.0) / 100.0;
  return static_cast<std::int32_t>(rounded * 1000.0);
}

Values Compute(std::int32_t kind, const Counters& c) {
  Values v;
  switch (SpecialKindOf(kind)) {
    case SpecialKind::Happy: {
      const std::int32_t bullets = std::max(0, c.BeforeBowiNum - 40 * c.MissBottleNum);
      v.s1 = std::max(0, c.SpecialBottleNum * 20 + (c.SpecialBowiNum + bullets) * 10);
      v.s2 = c.SpecialBottleNum;
      v.s3 = bullets;
      v.s4 = c.SpecialBowiNum;
      v.known = true;
      break;
    }
    case SpecialKind::Crazy: {
      const std::int32_t time = CrazyTimePart(c.lassTime);
      const std::int32_t bottles = share(c.SpecialBottleNum, c.SpecialAllButtleNum, 1000.0);
      v.s1 = time + bottles;
      v.s2 = time;
      v.s3 = share(c.SpecialAllButtleNum - c.BottleNum, c.SpecialAllButtleNum, 100.0);
      v.s4 = bottles;
      v.known = true;
      break;
    }
    case SpecialKind::DoubleGun: {
      const std::int32_t bottles = c.SpecialBottleNum * 30;
      v.s1 = c.SpecialScord + bottles + c.SpecialTagScord;
      v.s2 = c.SpecialTagScord;
      v.s3 = c.SpecialScord;
      v.s4 = bottles;
      v.known = true;
      break;
    }
    default:
      break;
  }
  return v;
}

Rows Format(std::int32_t kind, const Values& v) {
  switch (SpecialKindOf(kind)) {
    case SpecialKind::Happy:
      return {"Scord:",
              std::to_string(v.s2 * 20),
              std::to_string(v.s3 * 10),
              std::to_string(v.s4 * 10),
              "Bullet bonus",
              "Lantern bonus"};
    case SpecialKind::Crazy:
      return {"Time bonus:",        std::to_string(v.s2), std::to_string(v.s3) + "%",
              std::to_string(v.s4), "Ring cleared",       "Bottle bonus"};
    case SpecialKind::DoubleGun:
      return {"Premiums:",          std::to_string(v.s2), std::to_string(v.s3),
              std::to_string(v.s4), "Hit points",         "Bottle bonus"};
    default:
      return {};
  }
}

std::vector<std::int32_t> CountUp(std::int32_t total) {
  const std::int32_t time = total / 10;
  std::vector<std::int32_t> steps;
  steps.reserve(82);
  for (std::int32_t i = 0; i <= 80; ++i) steps.push_back(i * (time / 80) * 10);
  steps.push_back(time * 10);
  return steps;
}

}  // namespace BonusResult
