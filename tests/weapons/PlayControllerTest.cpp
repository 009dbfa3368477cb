#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/core/events/GameOverEvent.h"
#include "game/core/events/GameStartEvent.h"
#include "game/core/events/GameStopEvent.h"
#include "game/core/events/GunShootEvent.h"
#include "game/core/events/HitTargetEvent.h"
#include "game/core/events/MissEvent.h"
#include "game/services/GameSound.h"
#include "game/weapons/HandGun.h"
#include "tests/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

// Screen pixels of the headless screen (540 x 960, origin top left): the middle of the
// playfield, and the bottom strip where the test's button lies.
const glm::vec2 kPlayfield{270.0f, 400.0f};
const glm::vec2 kOnButton{270.0f, 930.0f};

DataClass::Stagetable row(int line) {
  DataClass::Stagetable r;
  r.spinRateAndOritation = "1,2,1,2|-2,-1,1,2";
  r.target = "1,3";
  r.originalBullet = 10;
  r.getBullet = 10;
  r.line = line;
  return r;
}

// The game scene as far as the player's hands reach: the game state, the real rules on
// "GameRule" (with a bare HUD), and the player controller from its template.
class PlayControllerTest : public WeaponsFixture {
 protected:
  void SetUp() override {
    // Touches arrive in the pixels the UI lays out for.
    const glm::ivec2 screen = engine_.system<eng::RenderSystem>()->screenSize();
    ASSERT_EQ(screen, glm::ivec2(540, 960));
    input().setScreenSize(screen.x, screen.y);
    state = engine_.createObject("GameInstance")->addComponent<GameInstance>();
    engine_.tick();  // its start-up loads the shipped tables: use ours
    state->date.stagetables = {row(0), row(1), row(0)};
    makeScene();
  }

  void makeScene() {
    rules = engine_.createObject("GameRule")->addComponent<GameRule>();
    controllerObject = engine_.instantiate("Prefab/PlayController");
    controller = controllerObject->getComponent<PlayController>();
    ASSERT_NE(controller, nullptr);
    engine_.tick();
    ASSERT_TRUE(controller->gunShoot);
    rules->BullNum = 10;
  }

  eng::Input& input() { return *engine_.system<eng::Input>(); }

  // A finger down at `at` for one tick and up the next; returns the bullets it made.
  std::size_t tap(glm::vec2 at) {
    const std::size_t before = bullets().size();
    const std::int64_t now = engine_.time().frameCount;
    input().queueTouchDown(now, 0, at);
    input().queueTouchUp(now + 1, 0, at);
    engine_.runTicks(2);
    return bullets().size() - before;
  }

  // A screen-space canvas with one button over the bottom strip of the screen.
  void addButton() {
    const eng::Json canvas = eng::Json::parse(R"({
      "name": "HUD",
      "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}],
      "children": [{
        "name": "Pause",
        "components": [
          {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
           "sizeDelta": [0, 240]},
          {"type": "Image", "color": "#FFFFFF"},
          {"type": "Button"}
        ]
      }]
    })");
    engine_.instantiateJson(canvas);
    engine_.tick();
  }

  GameInstance* state = nullptr;
  GameRule* rules = nullptr;
  eng::GameObject* controllerObject = nullptr;
  PlayController* controller = nullptr;
};

TEST_F(PlayControllerTest, StartsIdleWithTheStatesGunUnderItsHolder) {
  EXPECT_EQ(controller->_gameStatus, GameStatus::Idle);
  EXPECT_EQ(controller->gameRule.get(), rules);
  ASSERT_TRUE(controller->gun);
  eng::Transform& holder = controller->Gun->transform();
  EXPECT_EQ(controller->gun->transform().parent(), &holder);
  EXPECT_EQ(controller->gun->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(controller->gunShoot->GunPath, "Prefab/gun/handgun");
  // The holder stands below the wheel, so the gun fires up into it.
  EXPECT_LT(holder.position().y, -5.0f);
  // The rules found the controller by its object's name.
  EXPECT_EQ(rules->control.get(), controller);
}

TEST_F(PlayControllerTest, MakesTheGunTheGameStateNames) {
  engine_.destroy(controllerObject);
  engine_.destroy(&rules->gameObject());
  engine_.tick();
  state->gunPath = "Prefab/gun/lasergun";
  makeScene();
  EXPECT_EQ(controller->gunPath, "Prefab/gun/lasergun");
  EXPECT_EQ(controller->gunShoot->GunPath, "Prefab/gun/lasergun");
}

TEST_F(PlayControllerTest, MakesASoundPlayerOnlyWhenNoneIsLive) {
  ASSERT_TRUE(GameSound::Instance);
  eng::GameObject* first = &GameSound::Instance->gameObject();
  controller->CheckSoundInstance();
  engine_.tick();
  EXPECT_EQ(&GameSound::Instance->gameObject(), first);
  EXPECT_EQ(engine_.findObjectsOfType<GameSound>().size(), 1u);
  engine_.destroy(first);
  engine_.tick();
  ASSERT_FALSE(GameSound::Instance);
  controller->CheckSoundInstance();
  EXPECT_TRUE(GameSound::Instance);
}

TEST_F(PlayControllerTest, ATouchOnThePlayfieldFiresOnceAndCountsTheShot) {
  EventCounter counted(Events::GunShootEvent::TYPE);
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
  ASSERT_EQ(controller->_gameStatus, GameStatus::Playing);

  const std::int64_t now = engine_.time().frameCount;
  input().queueTouchDown(now, 0, kPlayfield);
  engine_.tick();
  EXPECT_EQ(bullets().size(), 1u);
  EXPECT_EQ(rules->BullNum, 9);
  EXPECT_EQ(counted.count, 1);

  // Holding the finger fires nothing more; lifting it neither.
  engine_.runTicks(5);
  input().queueTouchUp(engine_.time().frameCount, 0, kPlayfield);
  engine_.runTicks(2);
  EXPECT_EQ(rules->BullNum, 9);
  EXPECT_EQ(counted.count, 1);

  EXPECT_EQ(tap(kPlayfield), 1u);
  EXPECT_EQ(rules->BullNum, 8);
}

TEST_F(PlayControllerTest, ATouchOnAButtonNeitherFiresNorCounts) {
  addButton();
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
  EXPECT_EQ(tap(kOnButton), 0u);
  EXPECT_EQ(rules->BullNum, 10);
  // The canvas blocks only where its button is.
  EXPECT_EQ(tap(kPlayfield), 1u);
  EXPECT_EQ(rules->BullNum, 9);
}

TEST_F(PlayControllerTest, AMouseClickFiresAsATouchDoes) {
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
  const std::int64_t now = engine_.time().frameCount;
  input().queueMouseDown(now, 0, kPlayfield);
  input().queueMouseUp(now + 1, 0, kPlayfield);
  engine_.runTicks(2);
  EXPECT_EQ(bullets().size(), 1u);
  EXPECT_EQ(rules->BullNum, 9);
}

struct StopCase {
  const char* name;
  bool gameOver;  // GameOverEvent, else GameStopEvent
};

class GoingIdle : public PlayControllerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(GoingIdle, NoInputUntilTheNextStart) {
  EXPECT_EQ(tap(kPlayfield), 0u) << "before the first start";
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
  EXPECT_EQ(tap(kPlayfield), 1u);

  if (GetParam().gameOver) {
    Events::GameEvents::DispatchEvent(Events::GameOverEvent());
  } else {
    Events::GameEvents::DispatchEvent(Events::GameStopEvent());
  }
  EXPECT_EQ(controller->_gameStatus, GameStatus::Idle);
  EXPECT_EQ(tap(kPlayfield), 0u);
  EXPECT_EQ(rules->BullNum, 9);

  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
  EXPECT_EQ(tap(kPlayfield), 1u);
  EXPECT_EQ(rules->BullNum, 8);
}

INSTANTIATE_TEST_SUITE_P(Events, GoingIdle,
                         ::testing::Values(StopCase{"GameOver", true}, StopCase{"GameStop", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayControllerTest, ADoubleGunGameIgnoresThePlayfield) {
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());
  state->isDoubleGunGame = true;
  EXPECT_EQ(tap(kPlayfield), 0u);
  EXPECT_EQ(rules->BullNum, 10);
}

using PlayControllerAlone = WeaponsFixture;

TEST_F(PlayControllerAlone, WithoutAGameStateItPlaysAtOnce) {
  ASSERT_FALSE(GameInstance::instance);
  auto* c = engine_.instantiate("Prefab/PlayController")->getComponent<PlayController>();
  engine_.tick();
  EXPECT_EQ(c->_gameStatus, GameStatus::Playing);
  engine_.system<eng::Input>()->queueTouchDown(engine_.time().frameCount, 0, kPlayfield);
  engine_.tick();
  // No rules in this scene: the gun fires all the same.
  EXPECT_EQ(bullets().size(), 1u);
}

// ---- hit reports ----

TEST_F(PlayControllerTest, FiveHitsThenAMissScoreFifteen) {
  state->Secord = 100;
  rules->ContinuouNum = 0;
  for (int i = 0; i < 5; ++i) Events::GameEvents::DispatchEvent(Events::HitTargetEvent(1, 0));
  EXPECT_EQ(rules->ContinuouNum, 5);
  Events::GameEvents::DispatchEvent(Events::MissEvent());
  EXPECT_EQ(state->Secord, 115);
  EXPECT_EQ(rules->ContinuouNum, 0);
}

struct HitCase {
  const char* name;
  int score;
  bool endCheck;  // the report runs the end check (which wins a level with no targets left)
  bool shootOn;
  int points;  // with a combo of 2 before the report
};

class HitReport : public PlayControllerTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitReport, ReachesTheScoreAsItsKindSays) {
  const HitCase& c = GetParam();
  rules->BottleNum = 0;
  rules->isGameing = true;
  rules->isShootOn = false;
  rules->ContinuouNum = 2;
  state->Secord = 0;
  EventCounter levelEnds(Events::GameOverEvent::TYPE);

  Events::GameEvents::DispatchEvent(Events::HitTargetEvent(c.score, 0));
  // The disc's end check waits for the rest of the step it came in.
  engine_.tick();

  EXPECT_EQ(levelEnds.count, c.endCheck ? 1 : 0);
  EXPECT_EQ(rules->isGameing, !c.endCheck);
  EXPECT_EQ(rules->isShootOn, c.shootOn);
  EXPECT_EQ(state->Secord, c.points);
}

INSTANTIATE_TEST_SUITE_P(Scores, HitReport,
                         ::testing::Values(HitCase{"Break", 1, false, true, 3},
                                           HitCase{"LayerLost", 2, true, true, 3},
                                           HitCase{"Disc", 0, true, false, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- gun changes ----

TEST_F(PlayControllerTest, ReloadGunKeepsTheSightOffWhereTheLevelSaysSo) {
  controller->gunPath = "Prefab/gun/lasergun";
  state->Level = 1;  // row 1 has line 1
  controller->ReloadGun();
  engine_.tick();
  ASSERT_TRUE(controller->gunShoot);
  EXPECT_FALSE(controller->gunShoot->ShowLaser);
  EXPECT_FALSE(controller->gunShoot->Laser->activeSelf());
  // Only the new gun is left under the holder.
  EXPECT_EQ(controller->Gun->transform().childCount(), 1);

  state->Level = 0;  // line 0: the template decides
  controller->ReloadGun();
  engine_.tick();
  EXPECT_TRUE(controller->gunShoot->Laser->activeSelf());
}

TEST_F(PlayControllerTest, ReloadGunWithASpecialGunMakesItAndLeavesItsSight) {
  state->isSpecialGun = true;
  state->Level = 1;
  controller->SpeciclGunPath = "Prefab/gun/lasergun";
  controller->ReloadGun();
  engine_.tick();
  EXPECT_EQ(controller->gunShoot->GunPath, "Prefab/gun/lasergun");
  EXPECT_TRUE(controller->gunShoot->ShowLaser);
  EXPECT_TRUE(controller->gunShoot->Laser->activeSelf());
}

TEST_F(PlayControllerTest, SetGunPutsACopyInThePlayersHand) {
  eng::GameObject* model = engine_.instantiate("Prefab/gun/lasergun");
  model->setActive(false);
  auto* offered = model->getComponentInChildren<GunBase>(true);
  ASSERT_NE(offered, nullptr);
  const eng::Ref<eng::GameObject> old = controller->gun;

  controller->SetGun(*offered);
  engine_.tick();

  EXPECT_FALSE(old) << "the hand gun is gone";
  ASSERT_TRUE(controller->gun);
  EXPECT_NE(controller->gun.get(), model);
  EXPECT_TRUE(controller->gun->activeInHierarchy());
  EXPECT_EQ(controller->gun->transform().parent(), &controller->Gun->transform());
  EXPECT_EQ(controller->gunShoot->GunPath, "Prefab/gun/lasergun");
  EXPECT_EQ(controller->SpeciclGunPath, "Prefab/gun/lasergun");
  EXPECT_EQ(state->gunPath, "Prefab/gun/lasergun");
  EXPECT_EQ(controller->Gun->transform().childCount(), 1);
}

// The Gatling gun counts its own bullets against the rules the controller handed it, however it
// came into the hand: made from the game state's path, or copied from a gun on its own (an
// offered model, which has no rules).
struct HeldGatling {
  const char* name;
  bool copied;
};

class GatlingInHand : public PlayControllerTest,
                      public ::testing::WithParamInterface<HeldGatling> {};

TEST_P(GatlingInHand, CountsEachBulletOnceAndStopsAtTheLevelsLast) {
  if (GetParam().copied) {
    eng::GameObject* model = engine_.instantiate("Prefab/gun/gatling");
    auto* offered = model->getComponentInChildren<GunBase>(true);
    ASSERT_NE(offered, nullptr);
    ASSERT_FALSE(offered->rules);
    controller->SetGun(*offered);
    engine_.destroy(model);
  } else {
    engine_.destroy(controllerObject);
    engine_.destroy(&rules->gameObject());
    engine_.tick();
    state->gunPath = "Prefab/gun/gatling";
    makeScene();
  }
  engine_.tick();
  ASSERT_EQ(controller->gunShoot->GunName, "Gatlin");
  EXPECT_EQ(controller->gunShoot->rules.get(), rules);
  rules->BullNum = 3;
  EventCounter counted(Events::GunShootEvent::TYPE);
  Events::GameEvents::DispatchEvent(Events::GameStartEvent());

  // Held for a whole second: ten bullets' time, but the level has three.
  input().queueTouchDown(engine_.time().frameCount, 0, kPlayfield);
  engine_.runTicks(120);
  EXPECT_EQ(counted.count, 3);
  EXPECT_EQ(rules->BullNum, 0);
  input().queueTouchUp(engine_.time().frameCount, 0, kPlayfield);
  engine_.runTicks(2);
  EXPECT_EQ(counted.count, 3);
}

INSTANTIATE_TEST_SUITE_P(Ways, GatlingInHand,
                         ::testing::Values(HeldGatling{"MadeFromTheState", false},
                                           HeldGatling{"CopiedFromAnOffer", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayControllerTest, DoubleGunsStandWhereTheyAreToldAndFireFromTheirButtons) {
  controller->CreatDoubleGun({-2.5f, 1.0f, 0.0f}, {2.5f, 1.0f, 0.0f});
  engine_.tick();
  ASSERT_TRUE(controller->LeftgunShoot);
  ASSERT_TRUE(controller->RightgunShoot);
  EXPECT_EQ(controller->Gun->transform().childCount(), 2);
  EXPECT_EQ(controller->LeftgunShoot->transform().localPosition(), glm::vec3(-2.5f, 1.0f, 0.0f));
  EXPECT_EQ(controller->RightgunShoot->transform().localPosition(), glm::vec3(2.5f, 1.0f, 0.0f));
  EXPECT_EQ(controller->LeftgunShoot->GunPath, "Prefab/DoubleGun/Doublehandgun");
  EXPECT_EQ(controller->RightgunShoot->GunPath, "Prefab/DoubleGun/Doublehandgunright");

  eng::GameObject* tag = engine_.createObject("DoubleGunTarget");
  controller->SetDoubleGunTag(tag);
  EXPECT_EQ(controller->LeftgunShoot->Target.get(), tag);
  EXPECT_EQ(controller->RightgunShoot->Target.get(), tag);

  controller->LeftGunShot();
  controller->RightGunShot();
  EXPECT_EQ(bullets().size(), 2u);
  // The fire buttons' shots are not counted.
  EXPECT_EQ(rules->BullNum, 10);
}

}  // namespace
}  // namespace weaponstest
