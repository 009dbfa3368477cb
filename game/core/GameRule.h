#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/core/DateManager.h"
#include "game/core/LevelHud.h"

class Roulette;
class PlayController;
class GunBase;
class GameInstance;
namespace Events {
class Event;
}

// The level rules of the game scene, on the object "GameRule": it starts each level from the
// level table, counts shots and targets, builds the combo and the score, decides when a level
// is won or the game lost, carries the bullets on and announces the special level that follows
// every fifth level.
//
// The special guns (the weighted draw, the gun offer, the test gun and taking a gun) are in
// GameRuleGuns.cpp; the gift, the three props and the speed props in GameRuleProps.cpp; the
// special levels' own rules in GameRuleBonus.cpp.
class GameRule : public eng::Component {
 public:
  std::int32_t BullNum = -1;
  eng::Ref<Roulette> roulette;
  eng::Ref<PlayController> control;
  eng::Ref<LevelHud> UI;
  std::int32_t BottleNum = 0;
  std::int32_t ContinuouNum = 0;
  std::int32_t MissBottleNum = 0;
  bool isShootOn = false;
  std::string canvasPath = "Prefab/UICanvas";
  bool isGameing = true;
  bool isSpaiclLevel = false;
  DateManager date;
  std::int32_t SpecialAllButtleNum = 0;
  std::int32_t SpecialBullnum = 120;
  std::int32_t SpecialContinuou = 0;
  std::int32_t SpecialBottleNum = 0;
  std::int32_t SpecialBowiNum = 0;
  std::int32_t SpecialScord = 0;
  std::int32_t SpecialTagScord = 0;
  std::int32_t SpeicaGunlBull = 0;
  bool canShowGunExpired = false;
  std::int32_t BeforeBowiNum = 0;
  bool isGameOver = false;
  bool WaitPopClose = false;
  eng::Ref<eng::GameObject> leftGunPositon;
  eng::Ref<eng::GameObject> rightGunPositon;
  std::int32_t testGuntype = 0;

  // The HUD the rules made at start-up, or none (a canvas that failed to build): every HUD call
  // goes through here, so such a scene still plays.
  LevelHud* hud() const;

  // ---- engine hooks ----
  void start() override;
  void update() override;
  void onDestroy() override;
  // Leaving the app mid-level takes the same snapshot as the periodic one, at once: a phone
  // may end a backgrounded app without a word.
  void onApplicationFocus(bool focused) override;
  // A break is felt in the hand: a light tap, a heavy one on a boss level.
  void feelBreak(const Events::Event& e) const;
  // The table's layout kind of a boss level.
  static constexpr std::int32_t kBossLayout = 1;

  // ---- the core loop ----
  void init();
  void Shoot();
  void AddSecord(std::int32_t s);
  void AddContinuouNum();
  bool CheckIsGameOver();
  bool IsBottleEmpty();
  bool IsBullEmpty();
  void GameOver();
  void ToNextLevel();
  void NextLevel();
  void AddBull(std::int32_t num);
  void AddBullet();
  void isShootOnBottle();
  void ReportContinue();
  void isBreakOneBottle(Events::Event& e);
  void resetCountinuo(Events::Event& e);

  // Once the game-over screen is up, the game is over until a relive: late bullets neither
  // score nor run the end check, so the screen (and its one relive) comes once per game over.
  bool IsOver() const { return over_; }
  // A relive taken on the game-over screen: `bullets` more and play goes on.
  void Relive(std::int32_t bullets);
  // Whether a shot may be fired now: a limited level with no bullets left fires nothing, even
  // while its last bullet is still in flight.
  bool HasBullets() const;
  // Shots counted in the level being played.
  std::int32_t LevelShots() const { return shots_; }

  // ---- special guns ----
  // Index drawn from `probs` by weight; the last index when the draw runs past every weight.
  static std::int32_t ChooseRandom(const std::vector<float>& probs);
  // The same draw for a given uniform number `u` from 0 to 1, both ends included.
  static std::int32_t ChooseRandom(const std::vector<float>& probs, float u);
  void GetGun();
  void getTestGun();
  void SetGun(GunBase& gun);
  // The offered gun turned down: whether a special gun is in hand is as before the offer.
  void DeclineGun();
  // Lower-case name of a gun by its template path ("Prefab/gun/win94" is "win94"), as the
  // event log names guns.
  static std::string GunLogName(const std::string& gunPath);

  // ---- gifts and props (GameRuleProps.cpp) ----
  // The three props the player keeps in stock.
  enum class Prop : std::uint8_t { Bomb, Infinite, Laser };
  // What a press on a prop's button comes to.
  enum class PropUse : std::uint8_t {
    None,   // nothing: no stock and no offer to make, or the prop does not apply now
    Used,   // one was taken from the stock, and the rules' part of it is done
    Offer,  // the stock is empty and a rewarded offer of one may be made
  };
  // The one place a prop is decided: whether it may be used now or offered, and what that
  // costs. A use spends one from the saved stock, logs it and runs the prop's rule (infinite
  // bullets start, the laser sight shows); an offer is allowed while the stock is empty and
  // fewer than two offers of it were taken this game. The HUD shows what follows.
  PropUse UseProp(Prop prop);
  // One more of a prop in the saved stock: from the gift's pop-up, or as an offer's reward
  // (which counts against the offer limit).
  void GainProp(Prop prop, bool fromOffer);
  // The log's name of a prop ("bomb", "infinite", "laser").
  static const char* PropName(Prop prop);
  void SetGift();
  void ShowUnuseButtle();
  void ShowBombUI();
  void ShowLaserUI();
  void SetUnuseButtle();
  void StopInfiniteBull();
  void UseLaser();
  void ResetProp();
  void BoomBottles(Events::Event& e);
  void RunProp(Events::Event& e);

  // ---- special levels (GameRuleBonus.cpp) ----
  void initSpaicLevel();
  void InitDoubleGun();
  void HitDoubleGunTag(Events::Event& e);
  void SetBowiBeforeBullNum();
  void BreakBowi();
  void MissSpecialLevelGameOver();
  void StartHapplyLevel();
  void AddSpecialContinuouNum();

  // ---- level table rows ----
  // The rows of the current tables for a level index (TableCells::RowIndex).
  const DataClass::Stagetable& StageRow(std::int32_t level) const;
  const DataClass::Specialstagetable& SpecialRow(std::int32_t index) const;

  static void reflect(eng::TypeBuilder<GameRule>& t);

 protected:
  // Whether a rewarded video could be shown now: the Android bridge is asked (and answers yes);
  // with no bridge in the scene there is no offer. Tests override it.
  virtual bool RewardVideoAvailable() const;

 private:
  // init() without its guard: a content error propagates to the caller.
  void startLevel();
  // initSpaicLevel() without its guard.
  void startSpecialLevel();
  // Snapshot of the saved game, when there is a game state to save.
  void saveProgress() const;
  void stopWheels();
  void subscribe(bool add);
  // The event log's line for the end of a normal level.
  void logLevelEnd(bool won) const;
  // Keeps whether a special gun is in hand, for a gun offer about to be shown.
  void rememberHandBeforeOffer();

  bool over_ = false;
  // The double-gun level counts its targets below 0 by design and asks on every hit, so the
  // warning of a count below 0 is given once a level; a fault of the table still shows.
  bool noTargetsWarned_ = false;
  // Whether a special gun was in hand when the gun offer on screen was drawn.
  bool specialGunBeforeOffer_ = false;
  // Shots counted and targets hit in the level being played, for the event log.
  std::int32_t shots_ = 0;
  std::int32_t hits_ = 0;
  static void reflectSpecial(eng::TypeBuilder<GameRule>& t);
};
