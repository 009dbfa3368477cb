#include "game/core/GameProgress.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameInstance.h"
#include "game/core/PlayerSaver.h"

void GameProgress::SaveProgress(const GameInstance& state) {
  PlayerSaver::SaveBool(PlayerSaver::CANLOADGAME, true);
  PlayerSaver::SaveInt(PlayerSaver::LASTSCORD, state.Secord);
  PlayerSaver::SaveInt(PlayerSaver::LASTLEVEL, state.Level);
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
  state.Secord = PlayerSaver::GetInt(PlayerSaver::LASTSCORD);
  state.BullNum = PlayerSaver::GetInt(PlayerSaver::LASTBULLNUM);
  state.Level = PlayerSaver::GetInt(PlayerSaver::LASTLEVEL) - 1;
  state.CanGetBoomNum = PlayerSaver::GetInt(PlayerSaver::LASTBOOMTIME);
  state.CanGetInfiniteBullNum = PlayerSaver::GetInt(PlayerSaver::LASTBULLTIME);
  state.CanGetLaserNum = PlayerSaver::GetInt(PlayerSaver::LASTLASERTIME);
  state.getGunTimes = PlayerSaver::GetInt(PlayerSaver::LASTGUNTIME);
  state.getBullTimes = PlayerSaver::GetInt(PlayerSaver::LASTUSEBULLTIME);
  state.canRelive = PlayerSaver::GetBool(PlayerSaver::CANRELIVE, false);
}
