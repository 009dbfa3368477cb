#include "game/core/GameProgress.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameInstance.h"
#include "game/core/PlayerSaver.h"

namespace {

// No game reaches values past these, and the sums made on them in play (the next level, the
// bullets added, the score) must stay far from overflowing: a saved value outside them comes
// from a damaged or edited file.
constexpr std::int32_t kMaxLevel = 100'000'000;
constexpr std::int32_t kMaxScore = 1'000'000'000;
constexpr std::int32_t kMaxCount = 100'000'000;

std::int32_t plausible(const std::string& key, std::int32_t lowest, std::int32_t highest,
                       std::int32_t reset) {
  const std::int32_t value = PlayerSaver::GetInt(key);
  if (value >= lowest && value <= highest) return value;
  eng::Log::warning("saved \"" + key + "\" is " + std::to_string(value) +
                    ", which no game reaches (" + std::to_string(lowest) + " to " +
                    std::to_string(highest) + "); it is reset to " + std::to_string(reset));
  PlayerSaver::SaveInt(key, reset);
  return reset;
}

}  // namespace

void GameProgress::SaveProgress(const GameInstance& state) {
  SaveProgress(state, state.Level);
}

void GameProgress::SaveProgress(const GameInstance& state, std::int32_t level) {
  PlayerSaver::SaveBool(PlayerSaver::CANLOADGAME, true);
  PlayerSaver::SaveInt(PlayerSaver::LASTSCORD, state.Secord);
  PlayerSaver::SaveInt(PlayerSaver::LASTLEVEL, level);
  PlayerSaver::SaveInt(PlayerSaver::LASTBULLNUM, state.BullNum);
  PlayerSaver::SaveInt(PlayerSaver::LASTBOOMTIME, state.CanGetBoomNum);
  PlayerSaver::SaveInt(PlayerSaver::LASTBULLTIME, state.CanGetInfiniteBullNum);
  PlayerSaver::SaveInt(PlayerSaver::LASTLASERTIME, state.CanGetLaserNum);
  PlayerSaver::SaveInt(PlayerSaver::LASTGUNTIME, state.getGunTimes);
  PlayerSaver::SaveInt(PlayerSaver::LASTUSEBULLTIME, state.getBullTimes);
  PlayerSaver::SaveBool(PlayerSaver::CANRELIVE, state.canRelive);
  // The snapshot goes to disk as it is taken, so a crash or a kill in play loses at most the
  // level in play. The writer thread does the writing: a save with fsync does not fit a tick.
  if (eng::PreferenceStore* store = PlayerSaver::Store()) store->saveInBackground();
}

void GameProgress::ContinueProgress(GameInstance& state) {
  state.Secord = plausible(PlayerSaver::LASTSCORD, 0, kMaxScore, 0);
  state.BullNum = plausible(PlayerSaver::LASTBULLNUM, 0, kMaxCount, 0);
  state.Level = plausible(PlayerSaver::LASTLEVEL, 0, kMaxLevel, 0) - 1;
  state.CanGetBoomNum = plausible(PlayerSaver::LASTBOOMTIME, 0, kMaxCount, 0);
  state.CanGetInfiniteBullNum = plausible(PlayerSaver::LASTBULLTIME, 0, kMaxCount, 0);
  state.CanGetLaserNum = plausible(PlayerSaver::LASTLASERTIME, 0, kMaxCount, 0);
  state.getGunTimes = plausible(PlayerSaver::LASTGUNTIME, 0, kMaxCount, 0);
  state.getBullTimes = plausible(PlayerSaver::LASTUSEBULLTIME, 0, kMaxCount, 0);
  state.canRelive = PlayerSaver::GetBool(PlayerSaver::CANRELIVE, false);
  // The snapshot keeps no gun, and the new rules start with no special bullets: a gun the run
  // left by HOME still held would stay in hand with a count that never runs out.
  state.ResetGun();
}
