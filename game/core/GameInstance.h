#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/core/DateManager.h"

// Everything about the current game that outlives a scene change. The menu scene carries one;
// the first copy registers itself in `instance` and survives every scene change. Copies made
// when the menu loads again stay unregistered and die with their scene, so the registered copy
// keeps its values.
class GameInstance : public eng::Component {
 public:
  static inline const std::string DefaultGunPath = "Prefab/gun/handgun";

  // Reads null once the registered copy is gone, so a stale copy never answers for it.
  static inline eng::Ref<GameInstance> instance;

  std::int32_t Level = 0;
  std::int32_t Secord = 0;
  std::int32_t ContinuouNum = 0;
  std::int32_t BullNum = 0;
  std::string gunPath = DefaultGunPath;
  bool isInfinite = false;
  bool isSpecialGun = false;
  bool canRelive = true;
  DateManager date;
  std::string Bgmpath = "Sound/Bgm";
  bool isDoubleGunGame = false;
  std::int32_t CanGetInfiniteBullNum = 0;
  std::int32_t CanGetBoomNum = 0;
  std::int32_t CanGetLaserNum = 0;
  std::int32_t bonusBull = 0;
  std::int32_t canGetBullTime = 3;
  std::int32_t canGetGunTime = 3;
  std::int32_t showGetBullNum = 3;
  std::int32_t getGunTimes = 0;
  std::int32_t getBullTimes = 0;
  std::int32_t useHandGunTimes = 0;
  std::int32_t keepContinueNum = 0;
  std::int32_t LastContinueNum = 0;
  std::int32_t CanContinueNum = 0;
  // Set by the menu's continue choice and read by the rules when the game scene starts, so a
  // game saved at any level (the first included) comes back as a continued game.
  bool isContinueGame = false;

  void awake() override;
  void start() override;

  // Ends the game: resets it, restocks the props for the menu and forgets the saved game.
  void BackToMain();
  // A new game from the menu: the run starts from the state BackToMain leaves, whatever a game
  // left by the HOME button still held.
  void NewGame();
  // The hand gun of a clean run: no special gun in hand or counting down, and the gun offer's
  // count of levels without one starting over.
  void ResetGun();
  // Adds to the score and returns the new score.
  std::int32_t AddSecord(std::int32_t addsecord);
  void LoadLeveSence(std::int32_t level);
  void LoadNextLevel();

  static void reflect(eng::TypeBuilder<GameInstance>& t);

 private:
  void ResetRun();
  // What BackToMain resets; the scene change and the saved keys are its own.
  void ResetGame();
};
