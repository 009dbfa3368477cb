#include "game/core/GameRule.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/BonusKind.h"
#include "game/core/GameInstance.h"
#include "game/core/GameProgress.h"
#include "game/core/PhysicsLayers.h"
#include "game/core/PlayController.h"
#include "game/core/TableCells.h"
#include "game/core/events/BoomEvent.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GameOverEvent.h"
#include "game/core/events/GameStartEvent.h"
#include "game/core/events/GameStopEvent.h"
#include "game/core/events/GunShootEvent.h"
#include "game/core/events/LifeEvent.h"
#include "game/core/events/MissEvent.h"
#include "game/core/events/PropEvent.h"
#include "game/services/EventLog.h"
#include "game/services/GameCallAndroid.h"
#include "game/services/MobileHapticManager.h"
#include "game/wheel/Roulette.h"

namespace {

void logContentError(const char* where, const eng::ContentError& e) {
  eng::Log::error(std::string("GameRule.") + where + ": " + e.what());
}

}  // namespace

// ---- level table rows ----

const DataClass::Stagetable& GameRule::StageRow(std::int32_t level) const {
  return date.stagetables[TableCells::RowIndex(level, date.stagetables.size())];
}

const DataClass::Specialstagetable& GameRule::SpecialRow(std::int32_t index) const {
  return date.specialstables[TableCells::RowIndex(index, date.specialstables.size())];
}

// Offers go through the bridge, which always has a video to offer; without a bridge in the
// scene there is nobody to grant a reward, so no offer is made.
bool GameRule::RewardVideoAvailable() const {
  const GameCallAndroid* bridge = GameCallAndroid::instance.get();
  return bridge && bridge->isRewardVideoAdLoaded();
}

LevelHud* GameRule::hud() const {
  return UI.get();
}

// ---- engine hooks ----

void GameRule::start() {
  eng::Engine& engine = eng::engine();
  PhysicsLayers::Apply(engine);
  // A scene may come without the player controller; the rules then only skip what they would
  // have asked of it.
  if (eng::GameObject* player = engine.find("PlayController")) {
    control = player->getComponent<PlayController>();
  }

  try {
    eng::GameObject* canvas = engine.instantiate(canvasPath);
    UI = canvas->getComponentInChildren<LevelHud>();
    if (!UI) eng::Log::error("GameRule.start: the HUD \"" + canvasPath + "\" has no LevelUI");
  } catch (const eng::ContentError& e) {
    logContentError("start", e);
  }

  GameInstance* state = GameInstance::instance.get();
  if (state) {
    if (LevelHud* ui = hud()) ui->SetSecord(state->Secord);
    ContinuouNum = state->ContinuouNum;
    date = state->date;
  } else {
    try {
      date = DateManager::Load();
    } catch (const eng::ContentError& e) {
      logContentError("start", e);
    }
  }

  subscribe(true);

  if (Roulette* wheel = roulette.get()) {
    eng::Ref<GameRule> self(this);
    wheel->beforeBowi = [self] {
      if (GameRule* rules = self.get()) rules->SetBowiBeforeBullNum();
    };
  }

  const std::int32_t level = state ? state->Level : 0;
  // The menu's continue choice says a game is continued, whatever level it was saved at.
  if (state && state->isContinueGame) {
    // A continued game: its saved level starts from the next-level screen. That screen lies
    // between levels, with the state's level one short of the saved one until NextLevel
    // raises it, so no periodic snapshot may be taken there: it would save the lower level
    // and each continue would set the player back by one.
    isGameing = false;
    try {
      const std::int32_t bullets = StageRow(level + 1).getBullet;
      if (LevelHud* ui = hud()) ui->NextLevelAnim(bullets);
    } catch (const eng::ContentError& e) {
      logContentError("start", e);
    }
    state->isContinueGame = false;
  } else {
    if (LevelHud* ui = hud()) ui->ShowFirstLevel();
  }
}

void GameRule::update() {
  if (isGameing && eng::time().frameCount % 200 == 0) saveProgress();
}

void GameRule::onApplicationFocus(bool focused) {
  if (!focused && isGameing) saveProgress();
}

void GameRule::onDestroy() {
  subscribe(false);
}

void GameRule::subscribe(bool add) {
  using Events::EventListener;
  std::vector<std::pair<const std::string*, EventListener>> listeners;
  listeners.emplace_back(&Events::BottleBreakEvent::TYPE,
                         EventListener::make(this, &GameRule::isBreakOneBottle));
  listeners.emplace_back(&Events::BoomEvent::TYPE,
                         EventListener::make(this, &GameRule::BoomBottles));
  listeners.emplace_back(&Events::MissEvent::TYPE,
                         EventListener::make(this, &GameRule::resetCountinuo));
  listeners.emplace_back(&Events::PropEvent::TYPE, EventListener::make(this, &GameRule::RunProp));
  listeners.emplace_back(&Events::LifeEvent::TYPE,
                         EventListener::make(this, &GameRule::HitDoubleGunTag));
  for (const auto& [type, listener] : listeners) {
    if (add) {
      Events::GameEvents::AddListener(*type, listener);
    } else {
      Events::GameEvents::RemoveListener(*type, listener);
    }
  }
}

void GameRule::saveProgress() const {
  const GameInstance* state = GameInstance::instance.get();
  if (!state) return;
  // A special level sits after the level of the state's index, whose points the score holds:
  // a continue from here starts the level after it, never that one again.
  GameProgress::SaveProgress(*state, isSpaiclLevel ? state->Level + 1 : state->Level);
}

void GameRule::stopWheels() {
  if (Roulette* wheel = roulette.get()) {
    wheel->GameIsStart = false;
    if (Roulette* inner = wheel->smallRou.get()) inner->GameIsStart = false;
  }
}

// ---- the core loop ----

void GameRule::init() {
  try {
    startLevel();
  } catch (const eng::ContentError& e) {
    logContentError("init", e);
  }
}

void GameRule::startLevel() {
  GameInstance* state = GameInstance::instance.get();
  // Taken before this level's bullets are added, so a continued game replays this start.
  saveProgress();
  if (LevelHud* ui = hud()) ui->ShowMainLeveUi();

  const std::int32_t level = state ? state->Level : 0;
  const DataClass::Stagetable& row = StageRow(level);
  if (row.originalBullet < 0) {
    BullNum = -1;
    if (LevelHud* ui = hud()) ui->SetBullText(BullNum);
  } else {
    if (state && !state->isSpecialGun && canShowGunExpired) {
      canShowGunExpired = false;
      if (PlayController* player = control.get()) {
        EventLog::Write("gun_expired", {{"gun", GunLogName(player->SpeciclGunPath)}});
        player->ReloadGun();
      }
      if (LevelHud* ui = hud()) ui->GunExpiredPop();
    }
    const std::int32_t total =
        state ? state->BullNum + row.getBullet + state->bonusBull : row.getBullet;
    if (state && state->isInfinite) {
      // The infinite-bullets prop is still running: the whole count waits in the bank.
      state->BullNum = total;
      BullNum = -1;
      if (LevelHud* ui = hud()) ui->ShowInfiniteSlider(true);
    } else {
      BullNum = total;
      if (LevelHud* ui = hud()) ui->ShowInfiniteSlider(false);
    }
  }

  if (state && !state->isSpecialGun) ++state->useHandGunTimes;

  const bool offerGun = state && state->useHandGunTimes > 4 &&
                        state->getGunTimes < state->canGetGunTime && RewardVideoAvailable();
  if (LevelHud* ui = hud()) {
    ui->ShowGunOffer(offerGun);
    ui->SetBoomNum();
    ui->SetInfiniteBullNum();
    ui->SetLaserNum();
    ui->SetBullText(BullNum);
  }

  Roulette* wheel = roulette.get();
  if (!wheel) throw eng::ContentError("no wheel linked in \"roulette\"");
  wheel->InitGameStart(
      static_cast<std::int32_t>(TableCells::RowIndex(level, date.stagetables.size())));
  BottleNum = wheel->TargetCount();
  SpecialAllButtleNum = wheel->TargetCount();
  shots_ = 0;
  hits_ = 0;
  noTargetsWarned_ = false;
  EventLog::Write(
      "level_start",
      {{"level", level + 1}, {"bullets", BullNum}, {"targets", BottleNum}, {"special", nullptr}});
}

bool GameRule::HasBullets() const {
  if (isSpaiclLevel || BullNum != 0) return true;
  const GameInstance* state = GameInstance::instance.get();
  return !state || state->isInfinite;
}

void GameRule::Relive(std::int32_t bullets) {
  AddBull(bullets);
  isGameing = true;
  isGameOver = false;
  over_ = false;
  if (const GameInstance* state = GameInstance::instance.get()) {
    EventLog::Write("relive", {{"score", state->Secord}, {"bullets", BullNum}});
  }
  // The losing volley broke the last target after the end: nothing is left to shoot at, so
  // the level the player came back to is won.
  if (!isSpaiclLevel && BottleNum == 0) CheckIsGameOver();
}

void GameRule::logLevelEnd(bool won) const {
  if (!EventLog::IsOpen()) return;
  const GameInstance* state = GameInstance::instance.get();
  EventLog::Write("level_end", {{"level", (state ? state->Level : 0) + 1},
                                {"result", won ? "won" : "lost"},
                                {"score", state ? state->Secord : 0},
                                {"bullets", BullNum},
                                {"shots", shots_},
                                {"hits", hits_}});
}

void GameRule::Shoot() {
  GameInstance* state = GameInstance::instance.get();
  // A limited level's last bullet may still be in flight: a tap now fires and counts nothing.
  if (!HasBullets()) return;
  isShootOn = false;
  if (!isSpaiclLevel) ++shots_;
  if (isSpaiclLevel) {
    if (SpecialBullnum > 0) {
      --SpecialBullnum;
    } else if (SpecialBullnum == 0) {
      stopWheels();
      Events::GameEvents::DispatchEvent(Events::GameStopEvent());
    }
  } else if (state && !state->isInfinite) {
    if (state->isSpecialGun) {
      --SpeicaGunlBull;
      if (SpeicaGunlBull == 0) {
        canShowGunExpired = true;
        state->isSpecialGun = false;
        if (LevelHud* ui = hud()) ui->SetBullText(BullNum);
      }
    }
    // An unlimited row's count is a marker, not a supply: it stays where it is.
    if (BullNum > 0) --BullNum;

    // The keep-combo button survives the three shots after it is shown.
    if (!(hud() && hud()->KeepComboOffered()) || state->keepContinueNum > 2) {
      if (LevelHud* ui = hud()) ui->MissContinueButton();
      state->keepContinueNum = 0;
    } else {
      ++state->keepContinueNum;
    }

    if (BullNum > 0 && BullNum <= state->showGetBullNum &&
        state->getBullTimes < state->canGetBullTime && RewardVideoAvailable()) {
      if (LevelHud* ui = hud()) ui->OfferBullets();
    }

    if (BullNum >= 1 && BullNum <= 5)
      if (LevelHud* ui = hud()) ui->BullAnim();
    // The game does not end here: the end check after this bullet's impact ends it.
    if (BullNum == 0) isGameOver = true;
  }
  if (LevelHud* ui = hud()) {
    ui->SetBullText(BullNum);
    ui->SetSpecialBullNum(SpecialBullnum);
  }
  Events::GameEvents::DispatchEvent(Events::GunShootEvent());
}

void GameRule::AddSecord(std::int32_t s) {
  GameInstance* state = GameInstance::instance.get();
  if (isSpaiclLevel) {
    if (s == 2) {
      ++SpecialBowiNum;
      AddSpecialContinuouNum();
    } else if (s == 1) {
      ++SpecialBottleNum;
    }
    SpecialScord += 10 * s;
    const std::int32_t total = SpecialScord + (state ? state->Secord : 0);
    if (LevelHud* ui = hud()) ui->SetCrazyScord(total);
    return;
  }
  if (s > 0) {
    ++hits_;
    AddContinuouNum();
  }
  if (state) {
    // The combo count is what a hit is worth, not the hit's own score.
    const std::int32_t score = state->AddSecord(ContinuouNum);
    if (LevelHud* ui = hud()) ui->SetSecord(score);
  }
}

void GameRule::AddContinuouNum() {
  if (!isShootOn) return;
  ++ContinuouNum;
  if (LevelHud* ui = hud()) ui->SetContinuouNum(ContinuouNum);
}

void GameRule::resetCountinuo(Events::Event&) {
  GameInstance* state = GameInstance::instance.get();
  if (state && ContinuouNum >= 20 && state->CanContinueNum <= 2 && RewardVideoAvailable()) {
    state->LastContinueNum = ContinuouNum;
    if (LevelHud* ui = hud()) ui->ShowGetContinueButton();
  }
  ContinuouNum = 0;
  SpecialContinuou = 0;
}

void GameRule::ReportContinue() {
  if (const GameInstance* state = GameInstance::instance.get()) {
    ContinuouNum = state->LastContinueNum;
  }
}

void GameRule::isBreakOneBottle(Events::Event& e) {
  if (over_) {
    // A bullet of the losing volley still in flight breaks its target all the same. It neither
    // scores nor ends the game again, but the target is gone: counted out, or a relived level
    // would wait for good for a target that is no longer there.
    --BottleNum;
    return;
  }
  feelBreak(e);
  --BottleNum;
  Roulette* wheel = roulette.get();
  if (!wheel || !wheel->HappyLevel) {
    CheckIsGameOver();
    return;
  }
  const auto* broken = dynamic_cast<const Events::BottleBreakEvent*>(&e);
  if (broken && !broken->isHit) {
    ++MissBottleNum;
    if (LevelHud* ui = hud()) ui->HappyLevelMissBottle(MissBottleNum);
  }
  CheckIsGameOver();
  const GameInstance* state = GameInstance::instance.get();
  const bool doubleGun = state && state->isDoubleGunGame;
  if (MissBottleNum == 3 && !doubleGun) {
    eng::engine().invoke(this, "MissSpecialLevelGameOver", 0.5f);
    return;
  }
  if (!isGameing) return;
  if (!doubleGun) {
    wheel->ThrowBottle();
  } else {
    wheel->SetDoubleGunTag();
    ++SpecialBottleNum;
    if (broken) SpecialTagScord += broken->SpeccialNum;
  }
}

void GameRule::feelBreak(const Events::Event& e) const {
  // A bottle that fell past the gun in a happy level is a miss, not a break under the finger.
  const auto* broken = dynamic_cast<const Events::BottleBreakEvent*>(&e);
  if (broken && !broken->isHit) return;
  bool boss = false;
  if (const GameInstance* state = GameInstance::instance.get(); state && !isSpaiclLevel) {
    try {
      boss = StageRow(state->Level).type == kBossLayout;
    } catch (const eng::ContentError&) {
      // A level without a row has no layout to tell; the break is felt as an ordinary one.
    }
  }
  MobileHapticManager::Feel(boss ? E_FeedBackType::ImpactHeavy : E_FeedBackType::ImpactLight);
}

bool GameRule::CheckIsGameOver() {
  if (over_) return true;
  // Targets first: the last bullet that breaks the last target wins the level.
  if (IsBottleEmpty() && isGameing) {
    ToNextLevel();
    return true;
  }
  if (isGameOver || (IsBullEmpty() && isGameing)) {
    isGameing = false;
    over_ = true;
    if (!isSpaiclLevel) logLevelEnd(false);
    GameOver();
    Events::GameEvents::DispatchEvent(Events::GameOverEvent());
    return true;
  }
  return false;
}

bool GameRule::IsBottleEmpty() {
  if (BottleNum >= 0) return BottleNum == 0;
  if (!noTargetsWarned_) eng::Log::warning("error happen, there is already no targets");
  noTargetsWarned_ = true;
  return false;
}

bool GameRule::IsBullEmpty() {
  if (isSpaiclLevel) {
    if (LevelHud* ui = hud()) ui->SetSpecialBullNum(SpecialBullnum);
    return false;
  }
  if (LevelHud* ui = hud()) ui->SetBullText(BullNum);
  return BullNum == 0;
}

void GameRule::GameOver() {
  if (LevelHud* ui = hud()) ui->ShowGameOverUI();
}

void GameRule::ToNextLevel() {
  isGameing = false;
  GameInstance* state = GameInstance::instance.get();
  if (!isSpaiclLevel) logLevelEnd(true);
  // Unlimited or banked counts are negative and not carried.
  if (state && BullNum >= 0) state->BullNum = BullNum;

  const std::int32_t L = state ? state->Level : 0;
  try {
    // L > 0 rather than L != 0: a level index below zero (a continued game before its first
    // level, the level-jump control) must not announce a special row before the first.
    if (L > 0 && (L + 1) % 5 == 0 && !isSpaiclLevel) {
      isSpaiclLevel = true;
      const DataClass::Specialstagetable& srow = SpecialRow((L + 1) / 5 - 1);
      switch (SpecialKindOf(srow.type)) {
        case SpecialKind::Happy:
          if (LevelHud* ui = hud()) ui->ShowSpecialAnim(0);
          SpecialBullnum = 120;
          if (LevelHud* ui = hud()) ui->SetSpecialBullNum(SpecialBullnum);
          if (Roulette* wheel = roulette.get()) wheel->MoveToTopAnim();
          break;
        case SpecialKind::Crazy:
          SpecialBullnum = -1;
          if (LevelHud* ui = hud()) {
            ui->ShowSpecialAnim(1);
            ui->SetCrazyScord(state ? state->Secord : 0);
          }
          break;
        case SpecialKind::DoubleGun:
          if (LevelHud* ui = hud()) ui->ShowSpecialAnim(2);
          SpecialBullnum = -1;
          if (LevelHud* ui = hud()) ui->SetDoubleGunScord(state ? state->Secord : 0);
          if (Roulette* wheel = roulette.get()) wheel->MoveToTopAnim();
          break;
        default:
          break;
      }
    } else if (isSpaiclLevel) {
      stopWheels();
      // A target reports its break before its hit: the result waits for the rest of this
      // frame, so the hit that cleared the level is in it.
      if (LevelHud* ui = hud()) eng::engine().invoke(ui, "ShowScoreAnim", 0.0f);
    } else if (hud() && hud()->GiftShown()) {
      // The next-level screen waits for the gift pop-up to close.
      WaitPopClose = true;
    } else {
      const std::int32_t bullets = StageRow(L + 1).getBullet;
      if (LevelHud* ui = hud()) ui->NextLevelAnim(bullets);
    }
  } catch (const eng::ContentError& e) {
    // The level is over all the same: the wheels stop and the player goes idle below.
    logContentError("ToNextLevel", e);
  }

  ResetProp();
  if (Roulette* wheel = roulette.get()) wheel->CleanAllChild();
  stopWheels();
  Events::GameEvents::DispatchEvent(Events::GameOverEvent());
  isGameOver = false;
}

void GameRule::NextLevel() {
  GameInstance* state = GameInstance::instance.get();
  if (!state) return;
  MissBottleNum = 0;
  SpecialTagScord = 0;
  SpecialContinuou = 0;
  SpecialBottleNum = 0;
  SpecialBowiNum = 0;
  SpecialScord = 0;
  if (Roulette* wheel = roulette.get()) {
    wheel->HappyLevel = false;
    wheel->CleanAllChild();
  }
  try {
    if (isSpaiclLevel) {
      startSpecialLevel();
    } else {
      ++state->Level;
      if (BullNum > 0) state->BullNum = BullNum;
      startLevel();
    }
    if (!state->isSpecialGun && StageRow(state->Level).line != 0) {
      if (PlayController* player = control.get()) player->MissLaser();
    }
  } catch (const eng::ContentError& e) {
    logContentError("NextLevel", e);
    return;
  }
  isGameing = true;
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
}

void GameRule::AddBull(std::int32_t num) {
  if (BullNum >= 0) {
    BullNum += num;
  } else if (GameInstance* state = GameInstance::instance.get(); state && state->isInfinite) {
    // Under the infinite prop the level's count waits in the bank: the new bullets join it.
    state->BullNum += num;
  }
  // Otherwise the row's bullets are unlimited already.
  AddBullet();
}

void GameRule::AddBullet() {
  if (LevelHud* ui = hud()) ui->SetBullText(BullNum);
}

void GameRule::isShootOnBottle() {
  isShootOn = true;
}

void GameRule::reflect(eng::TypeBuilder<GameRule>& t) {
  t.field("BullNum", &GameRule::BullNum)
      .field("roulette", &GameRule::roulette)
      .field("control", &GameRule::control)
      .field("UI", &GameRule::UI)
      .field("BottleNum", &GameRule::BottleNum)
      .field("ContinuouNum", &GameRule::ContinuouNum)
      .field("MissBottleNum", &GameRule::MissBottleNum)
      .field("isShootOn", &GameRule::isShootOn)
      .field("canvasPath", &GameRule::canvasPath)
      .field("isGameing", &GameRule::isGameing)
      .field("isSpaiclLevel", &GameRule::isSpaiclLevel)
      .field("date", &GameRule::date)
      .field("SpecialAllButtleNum", &GameRule::SpecialAllButtleNum)
      .field("SpecialBullnum", &GameRule::SpecialBullnum)
      .field("SpecialContinuou", &GameRule::SpecialContinuou)
      .field("SpecialBottleNum", &GameRule::SpecialBottleNum)
      .field("SpecialBowiNum", &GameRule::SpecialBowiNum)
      .field("SpecialScord", &GameRule::SpecialScord)
      .field("SpecialTagScord", &GameRule::SpecialTagScord)
      .field("SpeicaGunlBull", &GameRule::SpeicaGunlBull)
      .field("canShowGunExpired", &GameRule::canShowGunExpired)
      .field("BeforeBowiNum", &GameRule::BeforeBowiNum)
      .field("isGameOver", &GameRule::isGameOver)
      .field("WaitPopClose", &GameRule::WaitPopClose)
      .field("leftGunPositon", &GameRule::leftGunPositon)
      .field("rightGunPositon", &GameRule::rightGunPositon)
      .field("testGuntype", &GameRule::testGuntype)
      .op("init", &GameRule::init)
      .op("Shoot", &GameRule::Shoot)
      .op("AddContinuouNum", &GameRule::AddContinuouNum)
      .op("CheckIsGameOver", [](GameRule& r) { r.CheckIsGameOver(); })
      .op("GameOver", &GameRule::GameOver)
      .op("ToNextLevel", &GameRule::ToNextLevel)
      .op("NextLevel", &GameRule::NextLevel)
      .op("AddBullet", &GameRule::AddBullet)
      .op("isShootOnBottle", &GameRule::isShootOnBottle)
      .op("ReportContinue", &GameRule::ReportContinue)
      .op("SetGift", &GameRule::SetGift)
      .op("ShowUnuseButtle", &GameRule::ShowUnuseButtle)
      .op("ShowBombUI", &GameRule::ShowBombUI)
      .op("ShowLaserUI", &GameRule::ShowLaserUI)
      .op("SetUnuseButtle", &GameRule::SetUnuseButtle)
      .op("StopInfiniteBull", &GameRule::StopInfiniteBull)
      .op("UseLaser", &GameRule::UseLaser)
      .op("ResetProp", &GameRule::ResetProp)
      .op("GetGun", &GameRule::GetGun)
      .op("getTestGun", &GameRule::getTestGun);
  reflectSpecial(t);
}
