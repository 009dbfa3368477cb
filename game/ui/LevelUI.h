#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/core/GameRule.h"
#include "game/core/LevelHud.h"
#include "game/ui/BonusResult.h"

namespace eng {
class Animator;
class Button;
class Image;
class Text;
}  // namespace eng
namespace Events {
class Event;
}
class GameRule;
class GunBase;
class Roulette;

// The in-level HUD and the controller of every screen shown while a level runs, on the level
// canvas "Prefab/UICanvas" that the rules create at start-up. The rules push numbers into it
// and ask it for screens; the canvas's buttons and animation events call back into it.
//
// One class, one file per area so none of them grows past reading size: LevelUI.cpp (start-up,
// counters, controls, combo feedback), LevelUIScreens.cpp (first-level, level-end and game-over
// screens), LevelUIProps.cpp (the three props, the gift and the prop pop-ups, the ten-bullet and
// keep-combo offers with the offer check, the infinite-bullet timer, the speed props' effects),
// LevelUIPopups.cpp (the offer buttons' wiggle, the keep-combo button, the gun-expired notice),
// LevelUIGuns.cpp (the gun pop-up, the gun offer and the test-gun control), LevelUIBonus.cpp
// (the special levels' intro, kind screens, timer and result); LevelUIWidgets.h holds the small
// widget helpers they share. What the rules may ask of it is LevelHud (game/core).
//
// Built: start-up, the counters (score, bullets, level label, happy-level counters, miss icons,
// life bar, prop counters), the low-bullet pulse, the settings pop-up and its toggles, the
// double-gun fire buttons, the level-jump control, the combo words and their pop, the small
// combo count over the wheel, the special combo counters, the floating bonus texts, the
// first-level and next-level screens, the game-over screen with its one relive per run, the
// two ways back to the menu, and the special levels' intro, kind screens, happy countdown,
// timer and result screen with its count-up.
//
// Props, the gift, the prop pop-ups, the ten-bullet and keep-combo offers, the per-frame offer
// check and the infinite-bullet timer are in LevelUIProps.cpp.
class LevelUI : public LevelHud {
 public:
  // ---- text widgets ----
  eng::Ref<eng::Text> LevelText;
  eng::Ref<eng::Text> SecordText;
  eng::Ref<eng::Text> BestScordText;
  eng::Ref<eng::Text> BullNum;
  eng::Ref<eng::Text> BullInfiniteNum;
  eng::Ref<eng::Text> BoomNum;
  eng::Ref<eng::Text> LaserNum;
  eng::Ref<eng::Text> ContinuouNum;
  eng::Ref<eng::Text> ContinuousNum;
  eng::Ref<eng::Text> ContinuousText;
  eng::Ref<eng::Text> BatterText;
  eng::Ref<eng::Text> HappyContinuousNum;
  eng::Ref<eng::Text> CrazyContinuousNum;
  eng::Ref<eng::Text> CrazyGunNum;
  eng::Ref<eng::Text> DoubleGunScord;
  eng::Ref<eng::Text> HapplyGunNum;
  eng::Ref<eng::Text> HapplyTime;
  eng::Ref<eng::Text> HapplyStopTime;
  eng::Ref<eng::Text> CrazyStopTime;
  eng::Ref<eng::Text> DoubleGunStopTime;
  eng::Ref<eng::Text> BullStopTime;
  eng::Ref<eng::Text> NextLevelText;
  eng::Ref<eng::Text> AddButtleText;
  eng::Ref<eng::Text> GunTitle;
  eng::Ref<eng::Text> GunDes;
  eng::Ref<eng::Text> gameoverScordText;
  eng::Ref<eng::Text> gameoverHightText;
  eng::Ref<eng::Text> GameoverText;
  eng::Ref<eng::Text> SpecialSecord;
  eng::Ref<eng::Text> SpecialTimeScord;
  eng::Ref<eng::Text> SpecialBottleSecord;
  eng::Ref<eng::Text> SpecialBullSecord;
  eng::Ref<eng::Text> SpecialBowiSecord;
  eng::Ref<eng::Text> lifeText;
  eng::Ref<eng::Text> Input;

  // ---- image widgets ----
  eng::Ref<eng::Image> ContinuousImage;
  eng::Ref<eng::Image> ContinuousImageBg;
  eng::Ref<eng::Image> HappyContinuousImage;
  eng::Ref<eng::Image> CrazyContinuousImage;
  eng::Ref<eng::Image> GunImage;
  eng::Ref<eng::Image> MissOne;
  eng::Ref<eng::Image> MissTwo;
  eng::Ref<eng::Image> MissThree;
  // The notice's object: its image (and the first text at or below it) is what fades.
  eng::Ref<eng::GameObject> GunExpired;
  eng::Ref<eng::Image> adBull;
  eng::Ref<eng::Image> adBoom;
  eng::Ref<eng::Image> adLaser;
  eng::Ref<eng::Image> soundImage;
  eng::Ref<eng::Image> BGMImage;
  eng::Ref<eng::Image> vibrateImage;
  eng::Ref<eng::Image> HappySlider;
  eng::Ref<eng::Image> CrazySlider;
  eng::Ref<eng::Image> DoubleGunSlider;
  eng::Ref<eng::Image> DoubleGunLifeSlider;
  eng::Ref<eng::Image> BullSlider;

  // ---- transforms (their objects) ----
  eng::Ref<eng::GameObject> RouletteTransForm;  // found at start
  eng::Ref<eng::GameObject> ContinuouGroupForm;
  eng::Ref<eng::GameObject> HappyContinuouGroupForm;
  eng::Ref<eng::GameObject> CrazyContinuouGroupForm;
  eng::Ref<eng::GameObject> ContinuousForm;
  eng::Ref<eng::GameObject> leftBull;

  // ---- objects shown and hidden ----
  eng::Ref<eng::GameObject> gift;
  eng::Ref<eng::GameObject> GunPop;
  eng::Ref<eng::GameObject> infinitePop;
  eng::Ref<eng::GameObject> BombPop;
  eng::Ref<eng::GameObject> LaserPop;
  eng::Ref<eng::GameObject> GetGun;
  eng::Ref<eng::GameObject> Getammo;
  eng::Ref<eng::GameObject> GetContinue;
  eng::Ref<eng::GameObject> bullSlider;
  eng::Ref<eng::GameObject> GameOver;
  eng::Ref<eng::GameObject> SkipButton;
  eng::Ref<eng::GameObject> GameOverButton;
  eng::Ref<eng::GameObject> KeepLifeButton;
  eng::Ref<eng::GameObject> SettingPop;
  // The next-level screen's "LEVEL CLEAR!" banner, hidden when a continued game comes back.
  eng::Ref<eng::GameObject> LevelClear;
  eng::Ref<eng::GameObject> LeftButton;
  eng::Ref<eng::GameObject> RightButton;
  // The first game's hand pointing at the wheel with "Tap to shoot".
  eng::Ref<eng::GameObject> FirstHint;

  // ---- buttons ----
  eng::Ref<eng::Button> OpenGiftButton;
  eng::Ref<eng::Button> NoThanks;

  // ---- sprites (resource paths) ----
  std::string oneSprite;
  std::string twoSprite;
  std::string threeSprite;
  std::string fourSprite;
  std::string fiveSprite;
  std::string sixSprite;
  std::string soundOpen;
  std::string soundClose;
  std::string BGMOpen;
  std::string BGMClose;
  std::string vibrateOpen;
  std::string vibrateClose;

  // ---- particle templates (resource paths) ----
  std::string CrazySystem;
  std::string FrezzSystem;

  // ---- other ----
  eng::Ref<eng::Animator> animator;
  eng::Ref<GameRule> gameRule;  // found at start
  // Gun templates by gun type.
  std::vector<eng::Ref<GunBase>> guns;

  // ---- what the counters last showed, for checks without a canvas ----
  std::string secordShown;
  std::string bullShown;
  std::int32_t continuouShown = 0;
  // The bonus bullets the last next-level screen announced.
  std::int32_t nextLevelBullets = 0;

  // ---- engine hooks ----
  void start() override;
  void update() override;
  void onDestroy() override;
  // A call or a notification opens the settings panel, which holds the game until the player
  // closes it.
  void onApplicationFocus(bool focused) override;
  // Closes the pop-up on top, else opens the settings panel.
  bool onBackKey() override;

  // ---- start-up ----
  void init();

  // ---- counters ----
  void ShowMainLeveUi() override;
  void SetSecord(std::int32_t Secord) override;
  void SetBullText(std::int32_t bull) override;
  void BullAnim() override;
  void SetSpecialBullNum(std::int32_t num) override;
  void HappyLevelMissBottle(std::int32_t item) override;
  void ChangeLifeSilder(float havelife, float life) override;
  void SetHitLife(float hitLife, const glm::vec3& pos) override;
  void SetBullInfiniteText(std::int32_t bull);
  void SetBoomText(std::int32_t boom);
  void SetBoomNum() override;
  void SetInfiniteBullNum() override;
  void SetLaserNum() override;
  void ShowInfiniteSlider(bool show) override;

  // ---- controls ----
  void playButtonSound();
  void ShowSetting();
  void MissSetting();
  void ChangeSound();
  void ChangeBGMSound();
  // The vibrate switch of the settings panel, kept in the stored Vibrate option.
  void ChangeVibrate();
  // Shows the first game's hint until the next shot; the settings panel's button calls it.
  void ShowFirstHint();
  void HideFirstHint(Events::Event& e);
  // The level the hint was shown for is over (won, by the bomb too, or lost): the hint goes
  // with it, and still shows in a later game's first level if no shot was fired.
  void EndFirstHint(Events::Event& e);
  void LeftShoot();
  void RightShoot();
  void ChangeLevel();

  // ---- combo and score feedback ----
  void SetContinuouNum(std::int32_t num) override;
  void SetSpecicalContinuouNum(std::int32_t num) override;
  void SetCrazyScord(std::int32_t num) override;
  void SetDoubleGunScord(std::int32_t num) override;
  void SetContinuouText();
  void MoveUp();
  void CountinuousAnim();
  void DoSpecialContinuouAnim(eng::Text* text, eng::Image* image, eng::GameObject* group);

  // ---- screens ----
  void ShowFirstLevel() override;
  void NextLevelAnim(std::int32_t AddBull) override;
  void NextLevel();
  void GameStart();
  void ShowGameOverUI() override;
  void KeepLife();
  void BackToMain();
  void ReturnMain();

  // ---- props, the gift and the offers (LevelUIProps.cpp) ----
  void UseBoom();
  void UseInFiniteBull();
  void UseLaser();
  void ShowBombUI() override;
  void ShowLaserUI() override;
  void ShowUnUseButtle() override;
  void SetBomb();
  void SetLaser();
  void SetUnuseButtle();
  // The prop pop-ups' "No thanks": the prop is not taken and play goes on as after a declined
  // gift.
  void CloseBombPop();
  void CloseLaserPop();
  void CloseInfinitePop();
  void ShowGiftPop(Events::Event& e);
  void OpenGift();
  void CloseGift();
  void AddBullNum();
  void GetContinueKeep();
  // The pending next-level step: a level won while a pop-up was open shows its next-level
  // screen once the pop-up closes.
  void ReleaseWaitingNextLevel() override;
  eng::Routine InfiniteBullTimer();
  // The timer lives with this HUD: a game left while it runs must not carry bullets that never
  // run out into the game continued later.
  void EndInfiniteWithTheLevel();
  // Whether the gift pop-up is waiting to be opened.
  bool giftOpen() const { return isOpen; }
  bool GiftShown() const override;
  bool KeepComboOffered() const override;
  void OfferBullets() override;

  // ---- special levels (LevelUIBonus.cpp) ----
  void ShowSpecialAnim(std::int32_t type) override;
  void SpecialAnimEnd();
  void ShowHappleyAnim();
  void ShowCrazyAnim();
  void ShowDoubleGunAnim();
  void ChangeTime();
  void CrazyAnimEnd();
  void DoubleGunAnimEnd();
  void StartTime() override;
  void ShowDoubleGunButtons() override;
  eng::Routine StartBowiTime();
  void ChangeValue(float value);
  void ShowScoreAnim() override;
  void SetSpecialSecord(std::int32_t s1, std::int32_t s2, std::int32_t s3, std::int32_t s4);
  void DoAddScordAnim(std::int32_t i);
  eng::Routine AddSecordAnim(std::int32_t time);
  void FixAnim();
  void Continue();
  void SpecialLevelOverAnim();

  // ---- props, offers and timers, as far as the rules need them now ----
  void RoteAnim(eng::Transform& transform);
  void ShowGetContinueButton() override;
  void MissContinueButton() override;
  void GunExpiredPop() override;
  void HideGunExpired();
  void CreatCrazy() override;
  void CreatFreeze() override;
  void ResetProp() override;

  // ---- the gun pop-up and the gun offer ----
  void GunType(std::int32_t type) override;
  void SetGun();
  // The gun pop-up's "No thanks": the gun in hand stays, and play goes on.
  void CloseGunPop();
  void GetTestGun();
  void GetAdGun();
  // The gun the open gun pop-up shows, or none.
  GunBase* offeredGun() const override;
  bool GunOfferShown() const override;
  void ShowGunOffer(bool show) override;
  std::int32_t GunIndex(const GunBase& gun) const override;

  // The kind of the current or last special level: 0 happy, 1 crazy, 2 double gun.
  std::int32_t specialType() const override { return SpeciclType; }
  // The happy-level countdown's next number.
  std::int32_t countdown() const { return time; }
  // The special timer's last value.
  float lastTime() const { return lassTime; }

  // The combo word and badge of a combo count; an empty word below 2.
  struct ComboTier {
    const char* word;
    const std::string* sprite;
  };
  ComboTier TierOf(std::int32_t num) const;

  static void reflect(eng::TypeBuilder<LevelUI>& t);

 private:
  void propCounter(const std::string& key, std::int32_t canGet, const eng::Ref<eng::Text>& text,
                   const eng::Ref<eng::Image>& badge);
  GameRule* rules();
  void setAnimatorBool(const char* name, bool value);
  bool animatorBool(const char* name, bool otherwise);
  void floatBonus(const eng::Ref<eng::Text>& widget, std::int32_t num);
  void playMusic(const std::string& path, bool canPlay);
  // Rewarded offers: whether one can be made, and showing one whose reward runs `grant`.
  bool offerAvailable() const;
  void showOffer(std::function<void()> grant);
  // A prop's button, its gift pop-up taken or turned down: `pop` is its pop-up and `counter`
  // its counter's refresh.
  void useProp(GameRule::Prop prop, const std::string& soundPath,
               const eng::Ref<eng::GameObject>& pop, void (LevelUI::*counter)());
  void claimProp(const eng::Ref<eng::GameObject>& pop, GameRule::Prop prop,
                 void (LevelUI::*counter)());
  void declineProp(const eng::Ref<eng::GameObject>& pop, GameRule::Prop prop);
  void effect(const std::string& path);
  // Shows a pop-up that opens during play, and logs it by its object's name.
  void showPopup(const eng::Ref<eng::GameObject>& pop);
  // A screen that ended by itself at the end of its clip (animator state `state`): the place of
  // its control `controlPath` takes no shot for a moment.
  void holdWhereControlWas(const char* state, const char* controlPath);
  void showKindScreen(const char* flag, const std::string& music);
  static void reflectSpecial(eng::TypeBuilder<LevelUI>& t);

  const std::string BullSoundPath = "Sound/usBull";
  const std::string BoomSoundPath = "Sound/useBoom";
  const std::string LaserSoundPath = "Sound/UseLaser";
  const std::string ScordSoundPath = "Sound/SpecialScord";
  const std::string HappyBgmpath = "Sound/Bgm";
  const std::string CrazyBgmpath = "Sound/Bgm";
  const std::string NormalBgmpath = "Sound/Bgm";

  eng::Ref<Roulette> roulette;
  eng::Ref<GunBase> SetGuns;
  bool notNormalSound = true;
  bool isOpen = false;
  std::int32_t SpeciclType = 0;
  float lassTime = 0.0f;
  std::int32_t time = 3;
  bool listening_ = false;
  // The current special level's result has been computed, and added to the run.
  bool scoreShown_ = false;
  bool continued_ = false;
  // What the result was computed from, for the event log.
  BonusResult::Counters resultCounters_;
  bool infiniteRunning_ = false;
  // Where this run stands among the player's best runs once a game over wrote it (-1: not
  // written, or not among them): a revived run that ends again replaces its own row.
  int bestRunPlace_ = -1;
  // Score pop-ups shown so far, to spread them side by side.
  unsigned floatCount_ = 0;
};
