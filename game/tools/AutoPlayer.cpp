#include "game/tools/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "game/core/BonusKind.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/LevelHud.h"
#include "game/core/PlayController.h"
#include "game/core/PlayerSaver.h"
#include "game/weapons/GatlingGun.h"
#include "game/weapons/GunBase.h"
#include "game/wheel/DoubleGunTarget.h"
#include "game/wheel/Roulette.h"

namespace {

GameRule* findRule() {
  eng::GameObject* o = eng::engine().find("GameRule");
  return o ? o->getComponent<GameRule>() : nullptr;
}

PlayController* findController() {
  eng::GameObject* o = eng::engine().find("PlayController");
  return o ? o->getComponent<PlayController>() : nullptr;
}

}  // namespace

void AutoPlayer::reflect(eng::TypeBuilder<AutoPlayer>& t) {
  t.field("pressOrder", &AutoPlayer::pressOrder)
      .field("pressInterval", &AutoPlayer::pressInterval)
      .field("shotInterval", &AutoPlayer::shotInterval)
      .field("touchX", &AutoPlayer::touchX)
      .field("touchY", &AutoPlayer::touchY)
      .field("bombTargets", &AutoPlayer::bombTargets)
      .field("bombSpare", &AutoPlayer::bombSpare)
      .field("lowBullets", &AutoPlayer::lowBullets)
      .field("fastWheel", &AutoPlayer::fastWheel)
      .field("holdTicks", &AutoPlayer::holdTicks)
      .field("idleLimit", &AutoPlayer::idleLimit)
      .field("stallLimit", &AutoPlayer::stallLimit)
      .field("skill", &AutoPlayer::skill);
}

bool AutoPlayer::pressVisibleControl() {
  eng::Engine& e = eng::engine();
  for (const std::string& name : pressOrder) {
    eng::GameObject* o = e.find(name);
    if (!o) continue;
    const eng::Button* button = o->getComponent<eng::Button>();
    if (!button || !button->isActiveAndEnabled() || !button->isInteractable()) continue;
    const bool pressed = eng::ScriptRunner::press(e, name);
    if (pressed && name.rfind("Set", 0) == 0) {
      std::printf("claimed %s\n", name == "SetBomb"          ? "bomb"
                                  : name == "SetLaser"       ? "laser"
                                  : name == "SetUnuseButtle" ? "infinite"
                                                             : "gun");
      std::fflush(stdout);
    } else if (pressed && name == "OpenGift") {
      std::printf("gift opened at level %d\n", levelAtStart_);
      std::fflush(stdout);
    }
    return pressed;
  }
  return false;
}

const eng::GameObject* AutoPlayer::FirstInLine(float lateralOffset) {
  PlayController* controller = findController();
  auto* physics = eng::engine().system<eng::PhysicsWorld>();
  if (!controller || !physics) return nullptr;
  GunBase* gun = controller->gunShoot.get();
  if (!gun) return nullptr;
  eng::GameObject* muzzle = gun->bulletFireTransform.get();
  const eng::Transform& from = muzzle ? muzzle->transform() : gun->transform();
  const glm::vec3 up = gun->transform().up();
  const glm::vec3 origin = from.position() + gun->transform().right() * lateralOffset;
  // Asked several times a frame: the hits go into one buffer that keeps its storage.
  static std::vector<eng::RaycastHit2D> hits;
  physics->raycastAll({origin.x, origin.y}, {up.x, up.y}, hits);
  for (const eng::RaycastHit2D& hit : hits) {
    const eng::Collider* c = hit.collider.get();
    if (!c || c->gameObject().compareTag("Bullet")) continue;
    return &c->gameObject();
  }
  return nullptr;
}

bool AutoPlayer::TargetInLine() {
  // The middle and both edges of the bullet's path: a target only grazed at the moment of the
  // shot would have turned away by the time the bullet gets there.
  const eng::GameObject* first = FirstInLine();
  return first && first->compareTag("Destroyable") && FirstInLine(-0.2f) == first &&
         FirstInLine(0.2f) == first;
}

void AutoPlayer::watchLevelEnd() {
  GameRule* rule = findRule();
  GameInstance* state = GameInstance::instance.get();
  if (!rule || !state) {
    wasPlaying_ = false;
    return;
  }
  const bool playing = rule->isGameing;
  const std::int64_t now = eng::engine().time().frameCount;
  if (playing && !wasPlaying_) {
    levelAtStart_ = state->Level + 1;
    specialAtStart_ = rule->isSpaiclLevel;
    scoreAtStart_ = state->Secord;
    shotsAtStart_ = rule->LevelShots();
    if (!specialAtStart_) curve_.Reached(static_cast<int>(gameResults_.size()), levelAtStart_);
  }
  if (!playing && wasPlaying_ && !specialAtStart_) {
    LevelResult r;
    r.level = levelAtStart_;
    r.score = state->Secord;
    // Lost is what the rules say it is: a bullet of the losing volley may still break the last
    // bottle after the end.
    r.won = !rule->IsOver();
    r.bulletsLeft = r.won ? state->BullNum : rule->BullNum;
    results_.push_back(r);
    curve_.Ended(static_cast<int>(gameResults_.size()), r.level, r.won, r.bulletsLeft,
                 rule->LevelShots() - shotsAtStart_, r.score - scoreAtStart_);
    std::printf("level %d: score %d, bullets left %d, %s\n", r.level, r.score, r.bulletsLeft,
                r.won ? "won" : "lost");
    std::fflush(stdout);
    if (!r.won) lostAt_ = now;
    idleSince_ = now;
  }
  // A lost level ends the game unless the screen offers a relive, which the presses take.
  if (lostAt_ >= 0 && !playing && now - lostAt_ > pressInterval * 3 &&
      !eng::engine().find("KeepLife")) {
    gameOver(state->Secord);
    wasPlaying_ = false;
    return;
  }
  if (playing) lostAt_ = -1;
  if (playing) idleSince_ = now;
  if (playing) ++playTicks_;
  // Nothing to press and nothing to play for this long: the game waits for something this
  // player cannot do (a special level's own play, say). Say so and end the run.
  if (!playing && now - idleSince_ > idleLimit) {
    std::printf("stopped: the game waited %d s at level %d (%s)\n",
                static_cast<int>((now - idleSince_) / eng::engine().time().targetFrameRate),
                state->Level + 1, rule->isSpaiclLevel ? "a special level" : "a screen");
    std::fflush(stdout);
    stopRun();
  }
  // In play, a level where no shot is fired and nothing breaks or scores for this long cannot
  // end (no target ever comes in line, or one is counted that is not there): the same.
  const Progress mark{rule->LevelShots(), rule->BottleNum, state->Secord, rule->SpecialScord,
                      rule->SpecialBullnum};
  if (!playing || mark != progress_) {
    progress_ = mark;
    progressSince_ = now;
  }
  if (playing && now - progressSince_ > stallLimit) {
    std::printf("stopped: level %d made no progress for %d s (bullets %d, targets %d)\n",
                state->Level + 1,
                static_cast<int>((now - progressSince_) / eng::engine().time().targetFrameRate),
                rule->BullNum, rule->BottleNum);
    std::fflush(stdout);
    stopRun();
  }
  wasPlaying_ = playing;
}

bool AutoPlayer::useProps() {
  GameRule* rule = findRule();
  const GameInstance* state = GameInstance::instance.get();
  if (!rule || !state || !rule->isGameing || rule->isSpaiclLevel) return false;
  const int level = state->Level + 1;
  const auto press = [&](const char* button, int& lastLevel, const char* prop, const char* why) {
    if (lastLevel == level) return false;
    const std::string& key = prop[0] == 'b'   ? PlayerSaver::BOOMNUM
                             : prop[0] == 'i' ? PlayerSaver::INFINTEBULLNUM
                                              : PlayerSaver::LASERNUM;
    const int before = PlayerSaver::GetInt(key);
    if (before <= 0 || !eng::ScriptRunner::press(eng::engine(), button)) return false;
    if (PlayerSaver::GetInt(key) >= before) return false;
    lastLevel = level;
    std::printf("used %s at level %d (%s)\n", prop, level, why);
    std::fflush(stdout);
    return true;
  };
  const int bullets = rule->BullNum;
  const int targets = rule->BottleNum;
  if (bullets >= 0 && targets >= bombTargets && bullets < targets + bombSpare &&
      press("UseBoom", bombLevel_, "bomb", "many targets, few bullets")) {
    return true;
  }
  if (bullets > 0 && bullets <= lowBullets &&
      press("UseInFiniteBull", infiniteLevel_, "infinite", "bullets low")) {
    return true;
  }
  eng::GameObject* wheelObject = eng::engine().find("Roulette");
  const Roulette* wheel = wheelObject ? wheelObject->getComponent<Roulette>() : nullptr;
  const PlayController* controller = findController();
  const GunBase* gun = controller ? controller->gunShoot.get() : nullptr;
  const eng::GameObject* laser = gun ? gun->Laser.get() : nullptr;
  if (wheel && laser && !laser->activeSelf() &&
      std::max(std::abs(wheel->minRotationSpeed), std::abs(wheel->maxRotationSpeed)) >= fastWheel &&
      press("UseLaser", laserLevel_, "laser", "fast wheel")) {
    return true;
  }
  return false;
}

void AutoPlayer::watchSpecialEnd() {
  GameRule* rule = findRule();
  if (!rule) return;
  // The result screen clears the flag when it hands back to the next level, with the special
  // score still in the rules.
  if (wasSpecial_ && !rule->isSpaiclLevel) {
    const LevelHud* ui = rule->hud();
    const std::int32_t kind = ui ? ui->specialType() : -1;
    const char* name = IsSpecialKind(kind) ? SpecialKindName(kind) : "?";
    specials_.push_back({name, rule->SpecialScord});
    std::printf("special level %s: total %d\n", name, rule->SpecialScord);
    std::fflush(stdout);
  }
  wasSpecial_ = rule->isSpaiclLevel;
}

bool AutoPlayer::ThrownBottleAhead() {
  const GameRule* rule = findRule();
  const PlayController* controller = findController();
  const Roulette* wheel = rule ? rule->roulette.get() : nullptr;
  const GunBase* gun = controller ? controller->gunShoot.get() : nullptr;
  if (!wheel || !wheel->HappyLevel || !gun) return false;
  const glm::vec3 muzzle = gun->transform().position();
  for (eng::Transform* child : wheel->transform().children()) {
    const auto* body = child->gameObject().getComponent<eng::Rigidbody2D>();
    if (!body || !child->gameObject().compareTag("Destroyable")) continue;
    const glm::vec3 at = child->position();
    // A bottle in flight moves on while the bullet climbs to it (about 100 units a second,
    // fired a tick after the touch): aim where it will be.
    const float t = (at.y - muzzle.y) / 100.0f + 2.0f / 120.0f;
    const float x = at.x + body->velocity().x * t;
    if (at.y > muzzle.y + 2.0f && std::abs(x - muzzle.x) < 0.12f) return true;
  }
  return false;
}

bool AutoPlayer::fireDoubleGuns(std::int64_t now) {
  eng::Engine& e = eng::engine();
  const GameInstance* state = GameInstance::instance.get();
  if (!state || !state->isDoubleGunGame) return false;
  const DoubleGunTarget* target = e.findObjectOfType<DoubleGunTarget>();
  if (!target || !target->isVisable || target->hitTimes <= 0) {
    doubleTargetSince_ = -1;
    return true;
  }
  if (doubleTargetSince_ < 0) doubleTargetSince_ = now;
  // The guns aim by themselves: a player only sees the target come and taps in turn, as fast
  // as a thumb goes.
  int interval = shotInterval;
  if (model_) {
    const PlayerSkill& skill = model_->skill();
    if (now - doubleTargetSince_ < std::lround(skill.decisionTime * 120.0f)) return true;
    interval = static_cast<int>(std::lround(skill.tapInterval * 120.0f));
  }
  if (now < nextShot_) return true;
  const char* button = leftNext_ ? "LeftShoot" : "RightShoot";
  if (eng::ScriptRunner::press(e, button)) {
    leftNext_ = !leftNext_;
    nextShot_ = now + interval;
  }
  return true;
}

void AutoPlayer::watchGun() {
  PlayController* controller = findController();
  const GunBase* gun = controller ? controller->gunShoot.get() : nullptr;
  if (!gun || gun->GunPath == gunPath_) return;
  const GameRule* rule = findRule();
  const std::string before = gunPath_;
  gunPath_ = gun->GunPath;
  if (before.empty()) return;  // the gun the level starts with
  if (gun->GunPath != controller->gunPath) {
    std::printf("gun taken: %s, %d bullets\n", GameRule::GunLogName(gun->GunPath).c_str(),
                rule ? rule->SpeicaGunlBull : gun->BullNum);
  } else if (before != controller->gunPath) {
    std::printf("gun expired: %s\n", GameRule::GunLogName(before).c_str());
  }
  std::fflush(stdout);
}

void AutoPlayer::gameOver(int score) {
  LevelResult game;
  game.level = results_.empty() ? 0 : results_.back().level;
  std::printf("game over: score %d, level %d, %.1f minutes of play\n", score, game.level,
              static_cast<double>(playTicks_) / (120.0 * 60.0));
  std::fflush(stdout);
  playTicks_ = 0;
  game.score = score;
  gameResults_.push_back(game);
  lostAt_ = -1;
  eng::Engine& e = eng::engine();
  if (static_cast<int>(gameResults_.size()) >= games) {
    printSummary();
    e.requestQuit();
    return;
  }
  // The next game from the menu, as a player leaves a lost game; its levels count anew.
  bombLevel_ = infiniteLevel_ = laserLevel_ = 0;
  gunPath_.clear();
  wasSpecial_ = false;
  if (seeded) {
    e.random().seed(seed + gameResults_.size());
    seedModel(seed + gameResults_.size());
  }
  if (model_) model_->forget();
  if (!eng::ScriptRunner::press(e, "ReturnMain")) e.loadScene("Main");
  const std::int64_t now = e.time().frameCount;
  idleSince_ = now;
  nextPress_ = now + pressInterval;
}

void AutoPlayer::stopRun() {
  stopCode_ = 1;
  printSummary();
  eng::engine().requestQuit(1);
}

void AutoPlayer::printSummary() {
  if (summaryPrinted_) return;
  summaryPrinted_ = true;
  long long levelsReached = 0;
  int best = 0;
  for (const LevelResult& g : gameResults_) {
    levelsReached += g.level;
    best = std::max(best, g.score);
  }
  const double mean = gameResults_.empty() ? 0.0
                                           : static_cast<double>(levelsReached) /
                                                 static_cast<double>(gameResults_.size());
  std::printf("summary: %zu games, %zu levels, mean level reached %.1f, best score %d, %s player\n",
              gameResults_.size(), results_.size(), mean, best, skill.c_str());
  std::fflush(stdout);
  if (!curveFile.empty() && !curve_.WriteCsv(curveFile)) {
    eng::Log::error("cannot write the curve table " + curveFile);
    // The table was what the run was for.
    if (stopCode_ == 0) stopCode_ = 2;
  }
}

void AutoPlayer::onDestroy() {
  // A run stopped by its tick limit ends here, in the middle of a game.
  printSummary();
}

void AutoPlayer::makeModel() {
  modelMade_ = true;
  curve_.skill = skill;
  if (skill == "legacy") return;
  std::optional<PlayerSkill> figures = PlayerSkill::Named(skill);
  if (!figures) {
    eng::Log::error("no player skill \"" + skill + "\"; playing as " + PlayerSkill::kDefault);
    skill = PlayerSkill::kDefault;
    curve_.skill = skill;
    figures = PlayerSkill::Named(skill);
  }
  model_.emplace(*figures);
  // Unseeded runs take the model's seed from the game's generator, so --seed alone replays.
  seedModel(seeded ? seed : static_cast<std::uint64_t>(eng::engine().random().range(0, 1 << 30)));
}

void AutoPlayer::seedModel(std::uint64_t gameSeed) {
  // A stream of its own: the game's generator is seeded with the same number.
  if (model_) model_->seed(gameSeed ^ 0x9e3779b97f4a7c15ULL);
}

void AutoPlayer::update() {
  eng::Engine& e = eng::engine();
  const std::int64_t now = e.time().frameCount;
  if (!modelMade_) makeModel();
  watchLevelEnd();
  watchSpecialEnd();
  watchGun();
  if (now >= nextPress_ && pressVisibleControl()) {
    nextPress_ = now + pressInterval;
    return;
  }
  PlayController* controller = findController();
  GameRule* rule = findRule();
  if (!controller || !rule || !rule->isGameing || controller->_gameStatus != GameStatus::Playing) {
    if (model_) model_->forget();
    return;
  }
  if (fireDoubleGuns(now)) return;
  const bool modelTaps = model_ && model_->step(now);
  if (!modelTaps && now >= nextPress_ && useProps()) {
    nextPress_ = now + pressInterval;
    return;
  }
  if (model_) {
    if (!modelTaps) return;
  } else {
    if (now < nextShot_ || e.findWithTag("Bullet")) return;
    if (!TargetInLine() && !ThrownBottleAhead()) return;
  }
  auto* input = e.system<eng::Input>();
  if (!input) return;
  const glm::vec2 at = input->toPixels({touchX, touchY});
  const GunBase* gun = controller->gunShoot.get();
  if (gun && gun->GunName == GatlingGun::Name) {
    // The stream fires while the finger stays down.
    input->queueTap(now + 1, at, holdTicks);
    nextShot_ = now + holdTicks + shotInterval;
    if (model_) model_->holdUntil(now + 1 + holdTicks);
  } else {
    input->queueTap(now + 1, at);
    nextShot_ = now + shotInterval;
  }
}
