#include "game/core/PlayController.h"

#include <utility>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/TableCells.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GameOverEvent.h"
#include "game/core/events/GameStartEvent.h"
#include "game/core/events/GameStopEvent.h"
#include "game/core/events/HitTargetEvent.h"
#include "game/services/GameSound.h"
#include "game/weapons/GunBase.h"

namespace {

// The Gatling gun counts each of its bullets itself.
constexpr const char* SelfCountingGun = "Gatlin";

}  // namespace

// ---- engine hooks ----

void PlayController::awake() {
  _gameStatus = GameStatus::Idle;
  // A game scene opened without the menu has nobody to send the first start: play at once.
  if (!GameInstance::instance) _gameStatus = GameStatus::Playing;
}

void PlayController::start() {
  // The rules sit on their own scene object, which a template cannot link to.
  if (!gameRule) {
    if (eng::GameObject* rules = eng::engine().find("GameRule")) {
      gameRule = rules->getComponent<GameRule>();
    }
  }
  CheckSoundInstance();
  if (const GameInstance* state = GameInstance::instance.get()) gunPath = state->gunPath;
  subscribe(true);
  CreateGun();
}

void PlayController::onDestroy() {
  subscribe(false);
}

void PlayController::update() {
  if (_gameStatus != GameStatus::Playing) return;
  if (const GameInstance* state = GameInstance::instance.get(); state && state->isDoubleGunGame) {
    return;  // the double-gun level fires from its two buttons only
  }
  eng::Engine& engine = eng::engine();
  const eng::Input* input = engine.system<eng::Input>();
  if (!input || input->touchCount() == 0) return;
  const eng::Touch& first = input->touch(0);
  // The UI has already taken this tick's touches, so a touch that begins on a button is
  // known to be over it in the very tick it began.
  if (eng::UiSystem* ui = engine.system<eng::UiSystem>();
      ui && ui->isPointerOverUi(first.fingerId)) {
    return;
  }
  GunBase* shooter = gunShoot.get();
  if (!shooter) return;
  const GameRule* counter = gameRule.get();
  if ((input->mouseButtonDown(0) || first.phase == eng::TouchPhase::Began) &&
      (!counter || counter->HasBullets())) {
    shooter->Shoot();
    if (shooter->GunName != SelfCountingGun) {
      if (GameRule* rules = gameRule.get()) rules->Shoot();
    }
  } else if (input->mouseButtonUp(0)) {
    shooter->StopShoot();
  }
}

// ---- guns ----

eng::Transform& PlayController::Holder() const {
  eng::GameObject* holder = Gun.get();
  if (!holder) throw eng::ContentError("PlayController: the gun holder \"Gun\" is not set");
  return holder->transform();
}

eng::GameObject* PlayController::MakeGun(const std::string& path, GunBase*& component) {
  eng::Engine& engine = eng::engine();
  eng::GameObject* made = engine.instantiate(path, &Holder());
  component = made->getComponent<GunBase>();
  if (!component) {
    engine.destroy(made);
    throw eng::ContentError("gun template \"" + path + "\" has no gun component");
  }
  component->rules = gameRule;
  made->transform().setLocalPosition(glm::vec3(0.0f));
  return made;
}

void PlayController::ClearHolder() {
  const std::vector<eng::Transform*> children = Holder().children();
  for (eng::Transform* child : children) eng::engine().destroy(&child->gameObject());
}

void PlayController::CreateGun() {
  GunBase* shooter = nullptr;
  gun = MakeGun(gunPath, shooter);
  gunShoot = shooter;
}

void PlayController::ReloadGun() {
  ClearHolder();
  GameInstance* state = GameInstance::instance.get();
  const bool special = state && state->isSpecialGun;
  GunBase* shooter = nullptr;
  gun = MakeGun(special ? SpeciclGunPath : gunPath, shooter);
  gunShoot = shooter;
  if (special || !state) return;
  const auto& rows = state->date.stagetables;
  if (rows.empty()) return;
  if (rows[TableCells::RowIndex(state->Level, rows.size())].line != 0) {
    // This level has no laser sight, whatever the gun's template says.
    shooter->ShowLaser = false;
    shooter->isShowLaser();
    shooter->DissMissLaser();
  }
}

void PlayController::SetGun(GunBase& gunBase) {
  eng::Engine& engine = eng::engine();
  if (eng::GameObject* current = gun.get()) engine.destroy(current);
  GameInstance* state = GameInstance::instance.get();
  if (state) state->gunPath = gunBase.GunPath;
  eng::GameObject* copy = engine.clone(gunBase.gameObject(), &Holder());
  copy->transform().setLocalPosition(glm::vec3(0.0f));
  // The offer may keep its guns as hidden models: the copy in the player's hand shows.
  copy->setActive(true);
  gun = copy;
  gunShoot = copy->getComponent<GunBase>();
  if (GunBase* held = gunShoot.get()) held->rules = gameRule;
  SpeciclGunPath = gunBase.GunPath;
}

void PlayController::CreatDoubleGun(const glm::vec3& left, const glm::vec3& rigth) {
  ClearHolder();
  GunBase* leftGun = nullptr;
  GunBase* rightGun = nullptr;
  eng::GameObject* leftObject = MakeGun(leftgunPath, leftGun);
  LeftgunShoot = leftGun;
  eng::GameObject* rightObject = MakeGun(rightgunPath, rightGun);
  RightgunShoot = rightGun;
  leftObject->transform().setLocalPosition(left);
  rightObject->transform().setLocalPosition(rigth);
}

void PlayController::SetDoubleGunTag(eng::GameObject* tag) {
  if (GunBase* left = LeftgunShoot.get()) left->Target = tag;
  if (GunBase* right = RightgunShoot.get()) right->Target = tag;
}

void PlayController::LeftGunShot() {
  if (GunBase* left = LeftgunShoot.get()) left->Shoot();
}

void PlayController::RightGunShot() {
  if (GunBase* right = RightgunShoot.get()) right->Shoot();
}

void PlayController::MissLaser() {
  if (GunBase* shooter = gunShoot.get()) shooter->DissMissLaser();
}

void PlayController::CheckSoundInstance() {
  if (!GameSound::Instance) eng::engine().instantiate(SoundPath);
}

// ---- event listeners ----

void PlayController::targetHit(Events::Event& e) {
  const auto* hit = dynamic_cast<const Events::HitTargetEvent*>(&e);
  GameRule* rules = gameRule.get();
  if (!hit || !rules) return;
  // A bullet still in flight when the game ended neither scores nor ends the game again.
  if (rules->IsOver()) return;
  const int s = hit->score;
  if (s != 0) rules->isShootOn = true;
  // The score before the end check: the check saves and shows the score and may announce the
  // special level, and this hit belongs to the level it landed in.
  rules->AddSecord(s);
  // A break runs its end check from its own break report, which follows this one. The disc's
  // report waits for the rest of the step: the same last bullet may still break the last
  // target there, and that wins the level.
  if (s == 0) {
    eng::engine().invoke(rules, "CheckIsGameOver", 0.0f);
  } else if (s != 1) {
    rules->CheckIsGameOver();
  }
}

void PlayController::Gameover(Events::Event&) {
  if (GunBase* shooter = gunShoot.get()) shooter->StopShoot();
  _gameStatus = GameStatus::Idle;
}

void PlayController::GameStop(Events::Event&) {
  if (GunBase* shooter = gunShoot.get()) shooter->StopShoot();
  _gameStatus = GameStatus::Idle;
}

void PlayController::GameStart(Events::Event&) {
  _gameStatus = GameStatus::Playing;
}

void PlayController::subscribe(bool add) {
  using Events::EventListener;
  const std::pair<const std::string*, EventListener> listeners[] = {
      {&Events::HitTargetEvent::TYPE, EventListener::make(this, &PlayController::targetHit)},
      {&Events::GameOverEvent::TYPE, EventListener::make(this, &PlayController::Gameover)},
      {&Events::GameStopEvent::TYPE, EventListener::make(this, &PlayController::GameStop)},
      {&Events::GameStartEvent::TYPE, EventListener::make(this, &PlayController::GameStart)},
  };
  for (const auto& [type, listener] : listeners) {
    if (add) {
      Events::GameEvents::AddListener(*type, listener);
    } else {
      Events::GameEvents::RemoveListener(*type, listener);
    }
  }
}

void PlayController::reflect(eng::TypeBuilder<PlayController>& t) {
  t.field("gameRule", &PlayController::gameRule)
      .field("Gun", &PlayController::Gun)
      .field("gun", &PlayController::gun)
      .field("gunShoot", &PlayController::gunShoot)
      .field("LeftgunShoot", &PlayController::LeftgunShoot)
      .field("RightgunShoot", &PlayController::RightgunShoot)
      .field("SoundPath", &PlayController::SoundPath)
      .field("gunPath", &PlayController::gunPath)
      .field("SpeciclGunPath", &PlayController::SpeciclGunPath)
      .field("leftgunPath", &PlayController::leftgunPath)
      .field("rightgunPath", &PlayController::rightgunPath)
      .field("_gameStatus", &PlayController::_gameStatus)
      .op("CreateGun", &PlayController::CreateGun)
      .op("ReloadGun", &PlayController::ReloadGun)
      .op("LeftGunShot", &PlayController::LeftGunShot)
      .op("RightGunShot", &PlayController::RightGunShot)
      .op("MissLaser", &PlayController::MissLaser)
      .op("CheckSoundInstance", &PlayController::CheckSoundInstance);
}
