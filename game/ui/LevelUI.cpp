#include "game/ui/LevelUI.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/GameInstance.h"
#include "game/core/PlayerSaver.h"
#include "game/services/GameSound.h"

namespace {

void setShown(const eng::Ref<eng::GameObject>& object, bool shown) {
  if (eng::GameObject* o = object.get()) o->setActive(shown);
}

}  // namespace

void LevelUI::show(const eng::Ref<eng::Text>& widget, std::string& shown, std::string text) {
  shown = std::move(text);
  if (eng::Text* t = widget.get()) t->text = shown;
}

void LevelUI::setAnimatorBool(const char* name, bool value) {
  if (eng::Animator* a = animator.get()) a->setBool(name, value);
}

void LevelUI::ShowMainLeveUi() {
  if (eng::Transform* group = transform().find("MainLeveUi")) group->gameObject().setActive(true);
}

void LevelUI::SetSecord(std::int32_t Secord) {
  show(SecordText, secordShown, std::to_string(Secord));
}

void LevelUI::SetBullText(std::int32_t bull) {
  // Any negative count is unlimited.
  bullFontSize = bull < 0 ? 90 : 40;
  show(BullNum, bullShown, bull < 0 ? "\u221E" : "x " + std::to_string(bull));
  if (eng::Text* t = BullNum.get()) t->fontSize = bullFontSize;
}

void LevelUI::BullAnim() {
  // NOT YET BUILT: the low-bullet pulse of the counter (needs the text widget's colour).
}

void LevelUI::SetSpecialBullNum(std::int32_t num) {
  if (SpeciclType == 0) show(HapplyGunNum, happyGunShown, "x " + std::to_string(num));
}

void LevelUI::HappyLevelMissBottle(std::int32_t item) {
  if (item < 1 || item > 3) return;
  // NOT YET BUILT: the miss icon's picture and its blink (needs image widgets).
}

void LevelUI::ChangeLifeSilder(float havelife, float life) {
  // A target without life would divide by zero; its bar reads empty.
  lifeFill = life > 0.0f ? havelife / life : 0.0f;
}

void LevelUI::SetHitLife(float hitLife, const glm::vec3&) {
  // NOT YET BUILT: emptying the life text when hitLife is 0 (needs the text widget).
  (void)hitLife;
}

void LevelUI::SetContinuouNum(std::int32_t num) {
  continuouShown = num;
  // NOT YET BUILT: the combo words, tiers and the group's pop.
}

void LevelUI::SetSpecicalContinuouNum(std::int32_t num) {
  specialContinuouShown = num;
}

void LevelUI::SetCrazyScord(std::int32_t num) {
  show(CrazyGunNum, crazyScordShown, std::to_string(num));
  // NOT YET BUILT: the floating bonus text.
}

void LevelUI::SetDoubleGunScord(std::int32_t num) {
  show(DoubleGunScord, doubleGunScordShown, std::to_string(num));
}

std::string LevelUI::propCounter(const std::string& key) {
  // The offer state of a counter needs a rewarded video, which only the Android bridge can
  // offer (not built yet): on Linux a counter always shows the stock.
  int stock = PlayerSaver::GetInt(key);
  if (stock < 0) {
    stock = 0;
    PlayerSaver::SaveInt(key, 0);
  }
  return "x" + std::to_string(stock);
}

void LevelUI::SetBoomNum() {
  show(BoomNum, boomShown, propCounter(PlayerSaver::BOOMNUM));
}

void LevelUI::SetInfiniteBullNum() {
  show(BullInfiniteNum, infiniteBullShown, propCounter(PlayerSaver::INFINTEBULLNUM));
}

void LevelUI::SetLaserNum() {
  show(LaserNum, laserShown, propCounter(PlayerSaver::LASERNUM));
}

void LevelUI::RoteAnim(eng::Transform&) {
  // NOT YET BUILT: the offer button's wiggle.
}

void LevelUI::ShowGetContinueButton() {
  setShown(GetContinue, true);
}

void LevelUI::MissContinueButton() {
  setShown(GetContinue, false);
}

void LevelUI::GunExpiredPop() {
  setShown(GunExpired, true);
  // NOT YET BUILT: the fade in and out; the notice stays for the second those fades take.
  eng::engine().invoke(this, "HideGunExpired", 1.0f);
}

void LevelUI::HideGunExpired() {
  setShown(GunExpired, false);
}

void LevelUI::CreatCrazy() {
  // NOT YET BUILT: the speed-up effect (a copy of the particle template, named "Prop").
}

void LevelUI::CreatFreeze() {
  // NOT YET BUILT: the slow-down effect (a copy of the particle template, named "Prop").
}

void LevelUI::ResetProp() {
  if (eng::GameObject* effect = eng::engine().find("Prop")) eng::engine().destroy(effect);
}

void LevelUI::NextLevelAnim(std::int32_t AddBull) {
  nextLevelBullets = AddBull;
  // NOT YET BUILT: the screen's texts, its music and giving back the single gun after a
  // double-gun level.
  setAnimatorBool("Nextlevel", true);
}

void LevelUI::ShowSpecialAnim(std::int32_t type) {
  setAnimatorBool("IsSpecial", true);
  time = 3;
  SpeciclType = type;
  // NOT YET BUILT: hiding the timer group and resetting the miss icons.
}

void LevelUI::ShowScoreAnim() {
  // NOT YET BUILT: the special level's result screen, which also ends the special level.
}

void LevelUI::ShowGameOverUI() {
  if (GameSound* sound = GameSound::Instance.get()) {
    sound->PlayBacksound("Sound/GameOver", false);
    sound->PlayOneShot("Sound/GameOver");
  }
  // NOT YET BUILT: the keep-playing offer (it needs a rewarded video, never there on Linux),
  // the screen's buttons and texts, and the leaderboard.
  PlayerSaver::SaveInt(PlayerSaver::CANLOADGAME, 0);
  if (const GameInstance* state = GameInstance::instance.get()) {
    if (PlayerSaver::GetInt(PlayerSaver::BESTSCORD) < state->Secord) {
      PlayerSaver::SaveInt(PlayerSaver::BESTSCORD, state->Secord);
    }
  }
  setShown(GameOver, true);
}

void LevelUI::reflect(eng::TypeBuilder<LevelUI>& t) {
  t.field("animator", &LevelUI::animator)
      .field("gift", &LevelUI::gift)
      .field("GetGun", &LevelUI::GetGun)
      .field("Getammo", &LevelUI::Getammo)
      .field("GetContinue", &LevelUI::GetContinue)
      .field("bullSlider", &LevelUI::bullSlider)
      .field("GunExpired", &LevelUI::GunExpired)
      .field("GameOver", &LevelUI::GameOver)
      .field("LeftButton", &LevelUI::LeftButton)
      .field("RightButton", &LevelUI::RightButton)
      .field("SecordText", &LevelUI::SecordText)
      .field("BullNum", &LevelUI::BullNum)
      .field("HapplyGunNum", &LevelUI::HapplyGunNum)
      .field("CrazyGunNum", &LevelUI::CrazyGunNum)
      .field("DoubleGunScord", &LevelUI::DoubleGunScord)
      .field("BullInfiniteNum", &LevelUI::BullInfiniteNum)
      .field("BoomNum", &LevelUI::BoomNum)
      .field("LaserNum", &LevelUI::LaserNum)
      .op("ShowMainLeveUi", &LevelUI::ShowMainLeveUi)
      .op("BullAnim", &LevelUI::BullAnim)
      .op("SetBoomNum", &LevelUI::SetBoomNum)
      .op("SetInfiniteBullNum", &LevelUI::SetInfiniteBullNum)
      .op("SetLaserNum", &LevelUI::SetLaserNum)
      .op("ShowGetContinueButton", &LevelUI::ShowGetContinueButton)
      .op("MissContinueButton", &LevelUI::MissContinueButton)
      .op("GunExpiredPop", &LevelUI::GunExpiredPop)
      .op("HideGunExpired", &LevelUI::HideGunExpired)
      .op("CreatCrazy", &LevelUI::CreatCrazy)
      .op("CreatFreeze", &LevelUI::CreatFreeze)
      .op("ResetProp", &LevelUI::ResetProp)
      .op("ShowScoreAnim", &LevelUI::ShowScoreAnim)
      .op("ShowGameOverUI", &LevelUI::ShowGameOverUI);
}
