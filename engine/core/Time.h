#pragma once

#include <cstdint>

namespace eng {

// Game time advances by one fixed tick per frame: the simulation is independent of how fast
// frames are shown, so a headless run and a phone at 120 Hz play the same game.
struct Time {
  int targetFrameRate = 60;
  float deltaTime = 1.0f / 60.0f;
  std::int64_t frameCount = 0;  // ticks run so far
  double time = 0.0;            // seconds of game time at the current tick

  void setTargetFrameRate(int rate) {
    targetFrameRate = rate > 0 ? rate : 60;
    deltaTime = 1.0f / static_cast<float>(targetFrameRate);
  }
};

}  // namespace eng
