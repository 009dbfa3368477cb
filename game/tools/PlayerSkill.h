#pragma once

#include <optional>
#include <string>
#include <string_view>

// How well a kind of player times a tap at a moving target. The figures and where they come
// from are in data/LEVELS.md; they are the whole difference between the models.
struct PlayerSkill {
  std::string name;
  // Seconds from judging a shot to its tap: a player commits to a tap this long before it and
  // cannot change it after, so no target that comes in line sooner can be taken.
  float decisionTime = 0.33f;
  // Seconds, the spread (standard deviation) of a tap about the moment the player means it for.
  float timingSd = 0.035f;
  // Seconds, late when positive: the mean of that error.
  float timingBias = 0.0f;
  // Seconds of the wheel's turn a player judges its speed from.
  float viewTime = 0.15f;
  // Seconds between two taps at the least, however the targets come.
  float tapInterval = 0.15f;

  // novice, casual or expert; none for any other name.
  static std::optional<PlayerSkill> Named(std::string_view name);
  static constexpr const char* kDefault = "casual";
};
