#include <cmath>

#include "WheelTestSupport.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/weapons/GunBase.h"
#include "game/wheel/Throwbottle.h"

using namespace wheeltest;

namespace {

// The happy level's thrower, the double-gun spawner and the stand-alone thrower.
using ThrowTest = WheelFixture;

TEST_F(ThrowTest, ThreeBottlesThenTheFallingObjectThenNothing) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,0")}, {special(0, 0, "1,3", "3,6;8,12")});
  int falling = 0;
  wheel->beforeBowi = [&falling] { ++falling; };
  wheel->initSpactiLevel(0);
  EXPECT_EQ(wheel->TargetCount(), 4);
  wheel->ThrowBottle();
  wheel->ThrowBottle();
  EXPECT_EQ(wheel->bottleNum, 3);
  EXPECT_EQ(wheel->transform().childCount(), 3);
  EXPECT_EQ(falling, 0);
  EXPECT_FALSE(wheel->Bowi);

  wheel->ThrowBottle();
  EXPECT_EQ(wheel->bottleNum, 4);
  EXPECT_TRUE(wheel->Bowi);
  EXPECT_EQ(falling, 1);

  wheel->ThrowBottle();
  EXPECT_EQ(wheel->bottleNum, 4);
  EXPECT_EQ(falling, 1);
  EXPECT_EQ(wheel->transform().childCount(), 3);
}

TEST_F(ThrowTest, BottlesComeFromBothSidesTowardTheMiddle) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,0")}, {special(0, 0, "1,40", "3,6;8,12")});
  wheel->initSpactiLevel(0);
  int fromRight = 0;
  // One bottle in the air at a time, so that bottles do not knock each other about.
  for (int i = 0; i < 40; ++i) {
    if (i > 0) wheel->ThrowBottle();
    ASSERT_EQ(wheel->transform().childCount(), 1);
    eng::GameObject& bottle = wheel->transform().child(0)->gameObject();
    const float x = bottle.transform().position().x;
    ASSERT_NEAR(std::abs(x), 7.0f, 1e-4f);
    const float turn = bottle.transform().rotation();
    EXPECT_GE(turn, 30.0f);
    EXPECT_LE(turn, 89.0f);
    engine.tick();
    auto* body = bottle.getComponent<eng::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType, eng::RigidbodyType2D::Dynamic);
    const glm::vec2 v = body->velocity();
    if (x > 0.0f) {
      ++fromRight;
      EXPECT_LT(v.x, 0.0f);
    } else {
      EXPECT_GT(v.x, 0.0f);
    }
    EXPECT_GT(v.y, 0.0f);
    EXPECT_NEAR(body->angularVelocity(), 300.0f, 1.0f);
    engine.destroyImmediate(&bottle);
  }
  EXPECT_EQ(wheel->bottleNum, 40);
  EXPECT_GT(fromRight, 10);
  EXPECT_LT(fromRight, 30);
}

TEST_F(ThrowTest, ABadPowerCellThrowsNothingAndKeepsTheCount) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,0")}, {special(0, 0, "1,3", "3,6")});
  EXPECT_THROW(wheel->initSpactiLevel(0), eng::ContentError);
  EXPECT_EQ(wheel->bottleNum, 0);
  EXPECT_EQ(wheel->transform().childCount(), 0);
  EXPECT_EQ(wheel->TargetCount(), 4) << "the level still expects its bottles";
}

TEST_F(ThrowTest, ThrowsReadTheSpecialRowOfTheCurrentLevel) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,0"), stage(0, 0, kCalmSpin, "1,0")},
                              {special(0, 0, "1,3", "3,6;8,12"), special(0, 0, "1,3", "3;6")});
  eng::GameObject* stateObject = engine.createObject("GameInstance");
  auto* state = stateObject->addComponent<GameInstance>();
  state->Level = 5;  // special row 1, whose power cell is broken
  try {
    wheel->initSpactiLevel(0);
    ADD_FAILURE() << "threw with row 1's power";
  } catch (const eng::ContentError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("power cell \"3;6\""));
  }
  EXPECT_EQ(wheel->bottleNum, 0);
  state->Level = 4;  // row 0
  wheel->ThrowBottle();
  EXPECT_EQ(wheel->bottleNum, 1);
  engine.destroyImmediate(stateObject);
}

DataClass::Specialstagetable doubleGun(std::string hittedItem, int healthy, int coefficient) {
  DataClass::Specialstagetable row = special(2, 0, "");
  row.hittedItem = std::move(hittedItem);
  row.healthy = healthy;
  row.weaponCoefficient = coefficient;
  return row;
}

TEST_F(ThrowTest, DoubleGunTargetsComeHalfASecondAfterAskingInTheKindCycleForBothGuns) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,0")}, {doubleGun("0,1,2", 30, 10)});
  auto* player = engine.instantiate("Prefab/PlayController")->getComponent<PlayController>();
  engine.tick();
  player->CreatDoubleGun({-2.5f, 0.0f, 0.0f}, {2.5f, 0.0f, 0.0f});
  engine.tick();
  wheel->controller = player;
  wheel->initSpactiLevel(0);
  engine.runTicks(59);
  EXPECT_EQ(wheel->transform().childCount(), 0);
  engine.runTicks(2);
  ASSERT_EQ(wheel->transform().childCount(), 1);
  eng::GameObject& first = wheel->transform().child(0)->gameObject();
  ASSERT_TRUE(player->LeftgunShoot && player->RightgunShoot);
  EXPECT_EQ(player->LeftgunShoot->Target.get(), &first) << "both guns aim at the new target";
  EXPECT_EQ(player->RightgunShoot->Target.get(), &first);
  EXPECT_EQ(first.name, "Target 1");
  // Below the screen, where it has just begun to rise.
  EXPECT_FLOAT_EQ(first.transform().position().x, 0.0f);
  EXPECT_LT(first.transform().position().y, -10.5f) << "below the screen";
  EXPECT_GE(first.transform().rotation(), 30.0f);
  EXPECT_LE(first.transform().rotation(), 89.0f);
  const float spin = first.getComponent<eng::Rigidbody2D>()->angularVelocity();
  EXPECT_GE(spin, -300.0f);
  EXPECT_LE(spin, 299.0f);

  std::vector<std::string> kinds;
  for (int i = 0; i < 3; ++i) {
    wheel->SetDoubleGunTag();
    engine.runTicks(61);
    kinds.push_back(
        wheel->transform().child(wheel->transform().childCount() - 1)->gameObject().name);
  }
  EXPECT_THAT(kinds, ::testing::ElementsAre("Target 2", "Target 1", "Target 2"));
}

TEST_F(ThrowTest, DoubleGunSpawnerStopsWithTheRulesAndOnBadRows) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,0")},
                              {doubleGun("0,1,2", 30, 0), doubleGun("0,1,2,3,4,5,6,7,8", 30, 10)});
  EXPECT_THROW(wheel->DoubleGunTag(), eng::ContentError) << "weaponCoefficient 0";
  EXPECT_EQ(wheel->transform().childCount(), 0);

  eng::GameObject* stateObject = engine.createObject("GameInstance");
  auto* state = stateObject->addComponent<GameInstance>();
  state->Level = 5;  // special row 1
  wheel->nextIndex = 7;
  try {
    wheel->DoubleGunTag();
    ADD_FAILURE() << "kind 8 has a template";
  } catch (const eng::ContentError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("double-gun kind 8 has no template"));
  }

  // The rules have stopped the level: nothing comes.
  eng::GameObject* rulesObject = engine.createObject("GameRule");
  auto* rules = rulesObject->addComponent<GameRule>();
  rules->isGameing = false;
  wheel->gameRule = rules;
  wheel->nextIndex = 0;
  wheel->DoubleGunTag();
  EXPECT_EQ(wheel->transform().childCount(), 0);
  EXPECT_EQ(wheel->nextIndex, 0);
  engine.destroyImmediate(rulesObject);
  engine.destroyImmediate(stateObject);
}

// The stand-alone thrower throws a bottle at its start and one more at every broken bottle,
// and a thrower that is gone is no longer called by the bus.
TEST_F(ThrowTest, TheStandAloneThrowerThrowsOnEveryBreakUntilItIsGone) {
  auto& listeners = Events::GameEvents::Dispatcher().GetListeners(Events::BottleBreakEvent::TYPE);
  const std::size_t before = listeners.size();
  eng::GameObject* object = engine.createObject("Thrower");
  auto* thrower = object->addComponent<Throwbottle>();
  thrower->upPower = 9.0f;
  thrower->leftpower = 4.0f;
  engine.tick();
  ASSERT_EQ(object->transform().childCount(), 1);
  eng::GameObject& first = object->transform().child(0)->gameObject();
  EXPECT_EQ(first.name, "Bottle_center 1");
  const float x = first.transform().position().x;
  EXPECT_EQ(std::abs(x), 7.0f);
  const glm::vec2 v = first.getComponent<eng::Rigidbody2D>()->velocity();
  EXPECT_GT(v.y, 0.0f) << "thrown up";
  EXPECT_LT(v.x * x, 0.0f) << "toward the middle";

  EXPECT_EQ(listeners.size(), before + 1);
  Events::GameEvents::DispatchEvent(Events::BottleBreakEvent(false));
  EXPECT_EQ(object->transform().childCount(), 2);

  engine.destroy(object);
  engine.tick();
  EXPECT_EQ(Events::GameEvents::Dispatcher().GetListeners(Events::BottleBreakEvent::TYPE).size(),
            before)
      << "its listener went with it";
  Events::GameEvents::DispatchEvent(Events::BottleBreakEvent(true));
  EXPECT_EQ(engine.findObjectsOfType<Throwbottle>().size(), 0u);
  EXPECT_EQ(engine.find("Bottle_center 1"), nullptr);
}

}  // namespace
