#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
class Image;
class ParticleSystem;
}  // namespace eng

// The menu of the scene "Main": a new game or the saved one, the settings pop-up with the music
// and sound toggles, the leaderboard and the rating page, the menu music, and a shot sound with
// a bullet hole wherever the player touches.
class MainUI : public eng::Component {
 public:
  // The pop-up that offers to continue the saved game.
  eng::Ref<eng::GameObject> KeepPop;
  eng::Ref<eng::GameObject> SettingPop;
  eng::Ref<eng::Image> soundImage;
  eng::Ref<eng::Image> BGMImage;
  // Sprites by resource path.
  std::string soundOpen;
  std::string soundClose;
  std::string BGMOpen;
  std::string BGMClose;
  eng::Ref<eng::Image> BullSmokeImage;
  // Copied, never played itself: keep its object inactive.
  eng::Ref<eng::ParticleSystem> bullHole;
  // Frames of the smoke animation.
  std::vector<std::string> sprites;
  // Seconds per smoke frame.
  float time = 0.2f;
  // "press again to quit", shown after a first back key on the menu.
  eng::Ref<eng::GameObject> QuitNotice;
  // The player's own best runs, shown by RANKS where there is no leaderboard to open.
  eng::Ref<eng::GameObject> RanksPop;

  void start() override;
  void update() override;
  // Closes the pop-up on top; with none, a second press within 2 s quits the app.
  bool onBackKey() override;
  void HideQuitNotice();

  // The start button: the continue offer when a game was saved, else a new game.
  void StartGame();
  void GameStart();
  void ShowKeepPop();
  void YesKeep();
  void NoKeep();
  void ShowSetting();
  void MissSetting();
  void ChangeSound();
  void ChangeBGMSound();
  // The leaderboard on the phone; elsewhere the player's own ten best runs.
  void GetSecord();
  void ShowRanks();
  void CloseRanks();
  void Rate();
  // Nine frames of smoke in BullSmokeImage, `time` seconds each.
  eng::Routine BullSmokeTimer();

  static void reflect(eng::TypeBuilder<MainUI>& t);

 private:
  // What a new and a continued game both start with, before the game scene opens.
  static void StartSession();
  void ShowBullHole(float screenX, float screenY);

  // Tick of the first back key of a quit, or none.
  std::int64_t quitAskedAt = -1;
};
