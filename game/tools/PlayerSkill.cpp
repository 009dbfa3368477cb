#include "game/tools/PlayerSkill.h"

std::optional<PlayerSkill> PlayerSkill::Named(std::string_view name) {
  // Timing spreads inside the 20-60 ms that coincidence-anticipation studies measure for
  // taps at moving targets, from the trained end to first-time players; decision times grow
  // as skill falls (data/LEVELS.md gives the studies).
  if (name == "novice") return PlayerSkill{"novice", 0.45f, 0.055f, 0.010f, 0.15f, 0.20f};
  if (name == "casual") return PlayerSkill{"casual", 0.33f, 0.035f, 0.005f, 0.15f, 0.15f};
  if (name == "expert") return PlayerSkill{"expert", 0.25f, 0.020f, 0.0f, 0.15f, 0.12f};
  return std::nullopt;
}
