#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class GunBase;

// What the level rules ask of the in-level HUD, and all they may know of it: the rules push
// numbers in and ask for screens, and read back only whether an offer or pop-up is on screen.
// The game's HUD is LevelUI on the level canvas; the rules' tests put a recording one in its
// place. A component, so that the rules hold it through a reference that reads as empty once
// the canvas is gone.
class LevelHud : public eng::Component {
 public:
  // ---- counters ----
  virtual void ShowMainLeveUi() = 0;
  virtual void SetSecord(std::int32_t Secord) = 0;
  virtual void SetBullText(std::int32_t bull) = 0;
  // The low-bullet pulse.
  virtual void BullAnim() = 0;
  virtual void SetSpecialBullNum(std::int32_t num) = 0;
  virtual void HappyLevelMissBottle(std::int32_t item) = 0;
  virtual void ChangeLifeSilder(float havelife, float life) = 0;
  virtual void SetHitLife(float hitLife, const glm::vec3& pos) = 0;
  // The three prop counters, read again from the saved stocks.
  virtual void SetBoomNum() = 0;
  virtual void SetInfiniteBullNum() = 0;
  virtual void SetLaserNum() = 0;
  // The bar that stands for bullets that never run out while the infinite prop is on.
  virtual void ShowInfiniteSlider(bool show) = 0;

  // ---- combo and score ----
  virtual void SetContinuouNum(std::int32_t num) = 0;
  virtual void SetSpecicalContinuouNum(std::int32_t num) = 0;
  virtual void SetCrazyScord(std::int32_t num) = 0;
  virtual void SetDoubleGunScord(std::int32_t num) = 0;

  // ---- screens ----
  // The first level's screen, before the first shot of a new game.
  virtual void ShowFirstLevel() = 0;
  virtual void NextLevelAnim(std::int32_t AddBull) = 0;
  virtual void ShowGameOverUI() = 0;
  // A special level's intro, by kind.
  virtual void ShowSpecialAnim(std::int32_t type) = 0;
  // The special level's result screen.
  virtual void ShowScoreAnim() = 0;
  // The special level's timer.
  virtual void StartTime() = 0;
  // The two fire buttons of a double-gun level.
  virtual void ShowDoubleGunButtons() = 0;

  // ---- props, offers and pop-ups ----
  virtual void ShowUnUseButtle() = 0;
  virtual void ShowBombUI() = 0;
  virtual void ShowLaserUI() = 0;
  virtual void CreatCrazy() = 0;
  virtual void CreatFreeze() = 0;
  virtual void ResetProp() = 0;
  virtual void GunExpiredPop() = 0;
  virtual void ShowGetContinueButton() = 0;
  virtual void MissContinueButton() = 0;
  // Whether the keep-combo offer is on screen.
  virtual bool KeepComboOffered() const = 0;
  // The ten-bullets offer, shown (and set wiggling) unless it is up already.
  virtual void OfferBullets() = 0;
  // The new-gun button at the start of a level, shown or hidden.
  virtual void ShowGunOffer(bool show) = 0;
  // Whether the gift pop-up is on screen: a won level's next-level screen waits for it.
  virtual bool GiftShown() const = 0;
  // A level won while a pop-up was open shows its next-level screen once the pop-up closes.
  virtual void ReleaseWaitingNextLevel() = 0;

  // ---- the gun pop-up ----
  // Opens the gun pop-up with the gun of this type.
  virtual void GunType(std::int32_t type) = 0;
  // Whether the gun pop-up is on screen, and the gun it shows (or none).
  virtual bool GunOfferShown() const = 0;
  virtual GunBase* offeredGun() const = 0;
  // The place of a gun among the HUD's gun templates, or -1.
  virtual std::int32_t GunIndex(const GunBase& gun) const = 0;

  // The kind of the current or last special level.
  virtual std::int32_t specialType() const = 0;
};
