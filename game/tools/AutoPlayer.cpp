#include "game/tools/AutoPlayer.h"

#include <cstdio>

#include "engine/app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/weapons/GunBase.h"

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
      .field("idleLimit", &AutoPlayer::idleLimit);
}

bool AutoPlayer::pressVisibleControl() {
  eng::Engine& e = eng::engine();
  for (const std::string& name : pressOrder) {
    eng::GameObject* o = e.find(name);
    if (!o) continue;
    const eng::Button* button = o->getComponent<eng::Button>();
    if (!button || !button->isActiveAndEnabled() || !button->isInteractable()) continue;
    return eng::ScriptRunner::press(e, name);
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
  for (const eng::RaycastHit2D& hit : physics->raycastAll({origin.x, origin.y}, {up.x, up.y})) {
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
  }
  if (!playing && wasPlaying_ && !specialAtStart_) {
    LevelResult r;
    r.level = levelAtStart_;
    r.score = state->Secord;
    r.won = rule->BottleNum <= 0;
    r.bulletsLeft = r.won ? state->BullNum : rule->BullNum;
    results_.push_back(r);
    std::printf("level %d: score %d, bullets left %d, %s\n", r.level, r.score, r.bulletsLeft,
                r.won ? "won" : "lost");
    std::fflush(stdout);
    if (!r.won) lostAt_ = now;
    idleSince_ = now;
  }
  // A lost level ends the game unless the screen offers a relive, which the presses take.
  if (lostAt_ >= 0 && !playing && now - lostAt_ > pressInterval * 3 &&
      !eng::engine().find("KeepLife")) {
    std::printf("game over: score %d\n", state->Secord);
    std::fflush(stdout);
    eng::engine().requestQuit();
  }
  if (playing) lostAt_ = -1;
  if (playing) idleSince_ = now;
  // Nothing to press and nothing to play for this long: the game waits for something this
  // player cannot do (a special level's own play, say). Say so and end the run.
  if (!playing && now - idleSince_ > idleLimit) {
    std::printf("stopped: the game waited %d s at level %d (%s)\n",
                static_cast<int>((now - idleSince_) / eng::engine().time().targetFrameRate),
                state->Level + 1, rule->isSpaiclLevel ? "a special level" : "a screen");
    std::fflush(stdout);
    eng::engine().requestQuit();
  }
  wasPlaying_ = playing;
}

void AutoPlayer::update() {
  eng::Engine& e = eng::engine();
  const std::int64_t now = e.time().frameCount;
  watchLevelEnd();
  if (now >= nextPress_ && pressVisibleControl()) {
    nextPress_ = now + pressInterval;
    return;
  }
  PlayController* controller = findController();
  GameRule* rule = findRule();
  if (!controller || !rule || !rule->isGameing) return;
  if (controller->_gameStatus != GameStatus::Playing) return;
  if (now < nextShot_ || !e.findObjectsWithTag("Bullet").empty()) return;
  if (!TargetInLine()) return;
  if (auto* input = e.system<eng::Input>()) {
    input->queueTap(now + 1, input->toPixels({touchX, touchY}));
    nextShot_ = now + shotInterval;
  }
}
