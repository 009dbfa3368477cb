#pragma once

#include <cstdint>

// The kinds of haptic feedback the game can ask for; MobileHapticManager maps each to a length.
enum class E_FeedBackType : std::int32_t {
  SelectionChange = 0,
  ImpactLight = 1,
  ImpactMedium = 2,
  ImpactHeavy = 3,
  Success = 4,
  Warning = 5,
  Failure = 6,
  None = 7,
};
