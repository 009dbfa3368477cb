#pragma once

#include <cstdint>

#include "game/core/GameInstance.h"

// The game state the killed player holds at the start of level `level`: every saved field is
// derived from the level, so a file that mixes two snapshots shows at once.
namespace play_state {

inline void atLevel(GameInstance& state, std::int32_t level) {
  state.Level = level;
  state.Secord = level * 100;
  state.BullNum = 10 + level % 7;
  state.CanGetBoomNum = level % 3;
  state.CanGetInfiniteBullNum = level % 4;
  state.CanGetLaserNum = level % 5;
  state.getGunTimes = level % 2;
  state.getBullTimes = level % 3;
  state.canRelive = level % 2 == 0;
}

}  // namespace play_state
