#include "game/core/GameInstance.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "game/core/PlayerSaver.h"
#include "game/services/GameSound.h"

void GameInstance::awake() {
  eng::engine().setTargetFrameRate(120);
  if (instance) return;
  instance = this;
  // The player's sound toggles are the game's: they count while it lives.
  GameSound::toggleHolder = this;
  eng::engine().setDontDestroyOnLoad(&gameObject());
}

void GameInstance::start() {
  // Every time the menu comes up, each prop is stocked with one.
  PlayerSaver::SaveInt(PlayerSaver::BOOMNUM, 1);
  PlayerSaver::SaveInt(PlayerSaver::INFINTEBULLNUM, 1);
  PlayerSaver::SaveInt(PlayerSaver::LASERNUM, 1);
  date = DateManager::Load();
}

// What both ways of ending a run put back: the gun, the level, the score and the bullets.
void GameInstance::ResetRun() {
  isInfinite = false;
  ResetGun();
  Level = 0;
  Secord = 0;
  ContinuouNum = 0;
  BullNum = 0;
}

void GameInstance::ResetGun() {
  isSpecialGun = false;
  useHandGunTimes = 0;
  gunPath = DefaultGunPath;
}

void GameInstance::ResetGame() {
  ResetRun();
  getGunTimes = 0;
  getBullTimes = 0;
  canRelive = true;
  keepContinueNum = 0;
  LastContinueNum = 0;
  CanContinueNum = 0;

  CanGetInfiniteBullNum = 2;
  CanGetBoomNum = 2;
  CanGetLaserNum = 2;
  bonusBull = 2;
}

void GameInstance::NewGame() {
  ResetGame();
  // A game left by HOME in the middle of a double-gun level would otherwise start with no gun.
  isDoubleGunGame = false;
  isContinueGame = false;
}

void GameInstance::BackToMain() {
  ResetGame();

  // Takes effect after this frame, so the writes below still happen first.
  eng::engine().loadScene("Main");

  PlayerSaver::SaveInt(PlayerSaver::BOOMNUM, 4);
  PlayerSaver::SaveInt(PlayerSaver::INFINTEBULLNUM, 4);
  PlayerSaver::SaveInt(PlayerSaver::LASERNUM, 4);
  PlayerSaver::SaveInt(PlayerSaver::CANLOADGAME, 0);
}

std::int32_t GameInstance::AddSecord(std::int32_t addsecord) {
  // Saturate rather than overflow: a wrapped score would turn a record into a negative one.
  const std::int64_t sum = std::int64_t{Secord} + addsecord;
  Secord = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  return Secord;
}

void GameInstance::LoadLeveSence(std::int32_t level) {
  eng::engine().loadScene("Level" + std::to_string(level));
}

void GameInstance::LoadNextLevel() {
  Level += 1;
  if (Level == 4) {
    ResetRun();
    eng::engine().loadScene("Main");
    return;
  }
  eng::engine().loadScene("Level" + std::to_string(Level));
}

void GameInstance::reflect(eng::TypeBuilder<GameInstance>& t) {
  t.field("Level", &GameInstance::Level)
      .field("Secord", &GameInstance::Secord)
      .field("ContinuouNum", &GameInstance::ContinuouNum)
      .field("BullNum", &GameInstance::BullNum)
      .field("gunPath", &GameInstance::gunPath)
      .field("isInfinite", &GameInstance::isInfinite)
      .field("isSpecialGun", &GameInstance::isSpecialGun)
      .field("canRelive", &GameInstance::canRelive)
      .field("date", &GameInstance::date)
      .field("Bgmpath", &GameInstance::Bgmpath)
      .field("isDoubleGunGame", &GameInstance::isDoubleGunGame)
      .field("CanGetInfiniteBullNum", &GameInstance::CanGetInfiniteBullNum)
      .field("CanGetBoomNum", &GameInstance::CanGetBoomNum)
      .field("CanGetLaserNum", &GameInstance::CanGetLaserNum)
      .field("bonusBull", &GameInstance::bonusBull)
      .field("canGetBullTime", &GameInstance::canGetBullTime)
      .field("canGetGunTime", &GameInstance::canGetGunTime)
      .field("showGetBullNum", &GameInstance::showGetBullNum)
      .field("getGunTimes", &GameInstance::getGunTimes)
      .field("getBullTimes", &GameInstance::getBullTimes)
      .field("useHandGunTimes", &GameInstance::useHandGunTimes)
      .field("keepContinueNum", &GameInstance::keepContinueNum)
      .field("LastContinueNum", &GameInstance::LastContinueNum)
      .field("CanContinueNum", &GameInstance::CanContinueNum)
      .field("isContinueGame", &GameInstance::isContinueGame)
      .op("BackToMain", &GameInstance::BackToMain)
      .op("NewGame", &GameInstance::NewGame)
      .op("LoadNextLevel", &GameInstance::LoadNextLevel);
}
