#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/core/LevelHud.h"

namespace rulestest {

// A HUD that only writes down what the rules ask of it, one line a call ("SetSecord 15"), so
// that a rules test reads the calls and their arguments with no canvas at all. What the rules
// read back (an offer or pop-up on screen) is what the test sets.
class RecordingHud : public LevelHud {
 public:
  std::vector<std::string> calls;
  bool keepComboOffered = false;
  bool giftShown = false;
  bool gunOfferShown = false;
  std::int32_t kind = -1;

  // The calls so far, and a fresh list for the next step of the test.
  std::vector<std::string> take() { return std::exchange(calls, {}); }

  void ShowMainLeveUi() override { note("ShowMainLeveUi"); }
  void SetSecord(std::int32_t v) override { note("SetSecord", v); }
  void SetBullText(std::int32_t v) override { note("SetBullText", v); }
  void BullAnim() override { note("BullAnim"); }
  void SetSpecialBullNum(std::int32_t v) override { note("SetSpecialBullNum", v); }
  void HappyLevelMissBottle(std::int32_t v) override { note("HappyLevelMissBottle", v); }
  void ChangeLifeSilder(float have, float life) override { note("ChangeLifeSilder", have, life); }
  void SetHitLife(float hit, const glm::vec3& p) override { note("SetHitLife", hit, p.x, p.y); }
  void SetBoomNum() override { note("SetBoomNum"); }
  void SetInfiniteBullNum() override { note("SetInfiniteBullNum"); }
  void SetLaserNum() override { note("SetLaserNum"); }
  void ShowInfiniteSlider(bool show) override { note("ShowInfiniteSlider", show); }
  void SetContinuouNum(std::int32_t v) override { note("SetContinuouNum", v); }
  void SetSpecicalContinuouNum(std::int32_t v) override { note("SetSpecicalContinuouNum", v); }
  void SetCrazyScord(std::int32_t v) override { note("SetCrazyScord", v); }
  void SetDoubleGunScord(std::int32_t v) override { note("SetDoubleGunScord", v); }
  void ShowFirstLevel() override { note("ShowFirstLevel"); }
  void NextLevelAnim(std::int32_t v) override { note("NextLevelAnim", v); }
  void ShowGameOverUI() override { note("ShowGameOverUI"); }
  void ShowSpecialAnim(std::int32_t type) override {
    kind = type;
    note("ShowSpecialAnim", type);
  }
  void ShowScoreAnim() override { note("ShowScoreAnim"); }
  void StartTime() override { note("StartTime"); }
  void ShowDoubleGunButtons() override { note("ShowDoubleGunButtons"); }
  void ShowUnUseButtle() override { note("ShowUnUseButtle"); }
  void ShowBombUI() override { note("ShowBombUI"); }
  void ShowLaserUI() override { note("ShowLaserUI"); }
  void CreatCrazy() override { note("CreatCrazy"); }
  void CreatFreeze() override { note("CreatFreeze"); }
  void ResetProp() override { note("ResetProp"); }
  void GunExpiredPop() override { note("GunExpiredPop"); }
  void ShowGetContinueButton() override {
    keepComboOffered = true;
    note("ShowGetContinueButton");
  }
  void MissContinueButton() override {
    keepComboOffered = false;
    note("MissContinueButton");
  }
  bool KeepComboOffered() const override { return keepComboOffered; }
  void OfferBullets() override { note("OfferBullets"); }
  void ShowGunOffer(bool show) override { note("ShowGunOffer", show); }
  bool GiftShown() const override { return giftShown; }
  void ReleaseWaitingNextLevel() override { note("ReleaseWaitingNextLevel"); }
  void GunType(std::int32_t type) override { note("GunType", type); }
  bool GunOfferShown() const override { return gunOfferShown; }
  GunBase* offeredGun() const override { return nullptr; }
  std::int32_t GunIndex(const GunBase&) const override { return -1; }
  std::int32_t specialType() const override { return kind; }

  static void reflect(eng::TypeBuilder<RecordingHud>&) {}

 private:
  template <class... A>
  void note(const char* name, A... args) {
    std::ostringstream line;
    line << std::boolalpha << name;
    ((line << ' ' << args), ...);
    calls.push_back(line.str());
  }
};

}  // namespace rulestest
