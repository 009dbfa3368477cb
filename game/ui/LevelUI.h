#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

// The in-level HUD, on the level canvas "Prefab/UICanvas". The rules push numbers into it and
// ask it for screens.
//
// What is here so far: the operations the rules call, with their plain data effects (the
// counters' texts, shown on their text widgets when linked; the offer buttons; the screens'
// animator flags; the game-over bookkeeping). Each counter also keeps the text it shows, so
// the rules can be checked without a canvas.
// NOT YET BUILT: the other widget links, counter colours, the combo words, the score pop-ups,
// the wiggle and pulse animations, the prop effects, the pop-ups, timers and offers, the result
// screen, the settings and toggles, the level-jump control and the HUD's own start-up.
class LevelUI : public eng::Component {
 public:
  // ---- links ----
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::GameObject> gift;
  eng::Ref<eng::GameObject> GetGun;
  eng::Ref<eng::GameObject> Getammo;
  eng::Ref<eng::GameObject> GetContinue;
  eng::Ref<eng::GameObject> bullSlider;
  // An image widget once the toolkit has them; the notice's object meanwhile.
  eng::Ref<eng::GameObject> GunExpired;
  eng::Ref<eng::GameObject> GameOver;
  eng::Ref<eng::GameObject> LeftButton;
  eng::Ref<eng::GameObject> RightButton;
  eng::Ref<eng::Text> SecordText;
  eng::Ref<eng::Text> BullNum;
  eng::Ref<eng::Text> HapplyGunNum;
  eng::Ref<eng::Text> CrazyGunNum;
  eng::Ref<eng::Text> DoubleGunScord;
  eng::Ref<eng::Text> BullInfiniteNum;
  eng::Ref<eng::Text> BoomNum;
  eng::Ref<eng::Text> LaserNum;

  // ---- what the counters show ----
  std::string secordShown;
  std::string bullShown;
  int bullFontSize = 40;
  std::string happyGunShown;
  std::string crazyScordShown;
  std::string doubleGunScordShown;
  std::int32_t continuouShown = 0;
  std::int32_t specialContinuouShown = 0;
  std::string boomShown;
  std::string infiniteBullShown;
  std::string laserShown;
  float lifeFill = 1.0f;
  // The bonus bullets the next-level screen announces.
  std::int32_t nextLevelBullets = 0;

  // ---- called by the rules ----
  void ShowMainLeveUi();
  void SetSecord(std::int32_t Secord);
  void SetBullText(std::int32_t bull);
  void BullAnim();
  void SetSpecialBullNum(std::int32_t num);
  void HappyLevelMissBottle(std::int32_t item);
  void ChangeLifeSilder(float havelife, float life);
  void SetHitLife(float hitLife, const glm::vec3& pos);
  void SetContinuouNum(std::int32_t num);
  void SetSpecicalContinuouNum(std::int32_t num);
  void SetCrazyScord(std::int32_t num);
  void SetDoubleGunScord(std::int32_t num);
  void SetBoomNum();
  void SetInfiniteBullNum();
  void SetLaserNum();
  void RoteAnim(eng::Transform& transform);
  void ShowGetContinueButton();
  void MissContinueButton();
  void GunExpiredPop();
  void HideGunExpired();
  void CreatCrazy();
  void CreatFreeze();
  void ResetProp();
  void NextLevelAnim(std::int32_t AddBull);
  void ShowSpecialAnim(std::int32_t type);
  void ShowScoreAnim();
  void ShowGameOverUI();

  // The kind of the current or last special level: 0 happy, 1 crazy, 2 double gun.
  std::int32_t specialType() const { return SpeciclType; }

  static void reflect(eng::TypeBuilder<LevelUI>& t);

 private:
  // One prop counter: a stock found negative is saved back as 0.
  static std::string propCounter(const std::string& key);
  static void show(const eng::Ref<eng::Text>& widget, std::string& shown, std::string text);
  void setAnimatorBool(const char* name, bool value);

  std::int32_t SpeciclType = 0;
  std::int32_t time = 3;
};
