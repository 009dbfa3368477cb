// GameRule, the special guns: the weighted draw, the gun offer, the test gun, taking a gun.
#include <algorithm>
#include <numeric>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/core/WeightList.h"
#include "game/services/EventLog.h"
#include "game/services/GameSound.h"
#include "game/weapons/GunBase.h"

std::int32_t GameRule::ChooseRandom(const std::vector<float>& probs, float u) {
  const float total = std::accumulate(probs.begin(), probs.end(), 0.0f);
  float r = total * u;
  for (std::size_t i = 0; i < probs.size(); ++i) {
    if (r < probs[i]) return static_cast<std::int32_t>(i);
    r -= probs[i];
  }
  // r equal to the total, or nothing but zero weights: the last entry, whatever its weight.
  return static_cast<std::int32_t>(probs.size()) - 1;
}

std::int32_t GameRule::ChooseRandom(const std::vector<float>& probs) {
  return ChooseRandom(probs, eng::engine().random().range(0.0f, 1.0f));
}

void GameRule::GetGun() {
  GameInstance* state = GameInstance::instance.get();
  std::vector<float> weights;
  try {
    weights = WeightList::GunRates(StageRow(state ? state->Level : 0).gunRate);
  } catch (const eng::ContentError& e) {
    // The table import refuses such a cell; a table that slipped past it offers no gun.
    eng::Log::error(std::string("GameRule.GetGun: ") + e.what());
    return;
  }
  for (float& w : weights) w /= 100.0f;
  rememberHandBeforeOffer();
  if (state) state->isSpecialGun = true;
  const std::int32_t k = ChooseRandom(weights);
  if (LevelHud* ui = hud()) ui->GunType(k);
}

void GameRule::getTestGun() {
  rememberHandBeforeOffer();
  if (LevelHud* ui = hud()) ui->GunType(testGuntype);
  testGuntype = testGuntype >= static_cast<std::int32_t>(DataClass::Stagetable::GunCount) - 1
                    ? 0
                    : testGuntype + 1;
}

void GameRule::SetGun(GunBase& gun) {
  if (GameSound* sound = GameSound::Instance.get()) sound->PlayOneShot("Sound/changeGun");
  GameInstance* state = GameInstance::instance.get();
  if (state) state->useHandGunTimes = 0;
  SpeicaGunlBull = gun.BullNum;
  const LevelHud* ui = hud();
  const std::int32_t index = ui ? ui->GunIndex(gun) : -1;
  EventLog::Write("gun_taken",
                  {{"index", index}, {"gun", GunLogName(gun.GunPath)}, {"bullets", gun.BullNum}});
  if (PlayController* player = control.get()) player->SetGun(gun);
}

void GameRule::rememberHandBeforeOffer() {
  // A second offer over one still on screen must not take the first one's raised flag as the
  // hand's.
  if (const LevelHud* ui = hud(); ui && ui->GunOfferShown()) return;
  if (const GameInstance* state = GameInstance::instance.get()) {
    specialGunBeforeOffer_ = state->isSpecialGun;
  }
}

void GameRule::DeclineGun() {
  // Left raised over the hand gun, the flag would never come down (there is no allowance to
  // run out), and the hand gun's levels would stop counting towards the next offer.
  if (GameInstance* state = GameInstance::instance.get()) {
    state->isSpecialGun = specialGunBeforeOffer_;
  }
}

std::string GameRule::GunLogName(const std::string& gunPath) {
  const std::size_t slash = gunPath.rfind('/');
  std::string name = slash == std::string::npos ? gunPath : gunPath.substr(slash + 1);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}
