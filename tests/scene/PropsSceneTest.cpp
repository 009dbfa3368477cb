// The props in the real game scene with real bullets and a real wheel: the level is entered
// from the menu, the gun is fired by touches when it lines up, and the props are pressed on
// the HUD as a player presses them.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>
#include <vector>

#include "GameFlowFixture.h"
#include "engine/app/ScriptRunner.h"
#include "engine/render/LineRenderer.h"
#include "game/core/DateManager.h"
#include "game/core/PlayerSaver.h"
#include "game/core/events/BoomEvent.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/HitTargetEvent.h"
#include "game/weapons/GunBase.h"
#include "game/wheel/Roulette.h"
#include "game/wheel/Target.h"
#include "tests/support/EventCounter.h"

namespace scenetest {
namespace {

DataClass::Specialstagetable happyRow() {
  DataClass::Specialstagetable r;
  r.id = 1;
  r.target = "1,8";
  r.power = "3,6;8,12";
  return r;
}

class PropsScene : public GameFlow {
 protected:
  void startLevel(std::vector<DataClass::Stagetable> rows) {
    openMain();
    ASSERT_NE(state(), nullptr);
    DateManager tables;
    tables.stagetables = std::move(rows);
    tables.specialstables = {happyRow()};
    state()->date = tables;
    state()->bonusBull = 2;
    state()->BullNum = 0;
    state()->Level = 0;
    engine().loadScene("Menu");
    ASSERT_TRUE(tickUntil([&] { return rule() != nullptr; }, 10));
    ASSERT_TRUE(enterPlay()) << "the level never started";
  }
  std::vector<Target*> targets() {
    std::vector<Target*> out;
    for (Target* t : engine().findObjectsOfType<Target>()) {
      if (!t->gameObject().isDestroyQueued()) out.push_back(t);
    }
    return out;
  }
};

struct HitLog {
  int breaks = 0;
  int layers = 0;  // hits of score 2
  void OnBreak(Events::BottleBreakEvent&) { ++breaks; }
  void OnHit(Events::HitTargetEvent& e) { layers += e.score == 2 ? 1 : 0; }
  HitLog() {
    Events::GameEvents::AddListener(Events::BottleBreakEvent::TYPE,
                                    Events::EventListener::make(this, &HitLog::OnBreak));
    Events::GameEvents::AddListener(Events::HitTargetEvent::TYPE,
                                    Events::EventListener::make(this, &HitLog::OnHit));
  }
  ~HitLog() {
    Events::GameEvents::RemoveListener(Events::BottleBreakEvent::TYPE,
                                       Events::EventListener::make(this, &HitLog::OnBreak));
    Events::GameEvents::RemoveListener(Events::HitTargetEvent::TYPE,
                                       Events::EventListener::make(this, &HitLog::OnHit));
  }
};

TEST_F(PropsScene, TheBombHitsEveryTargetOnceAsABulletWould) {
  // Four plain bottles and three thick ones (two layers each).
  startLevel({row("1,4;2,3", 20), row("1,3", 8)});
  prefs().setInt(PlayerSaver::BOOMNUM, 1);
  // A real shot first, so the bomb's hits build on a running combo.
  ASSERT_TRUE(shootTarget());
  std::map<int, int> before;  // layers left -> targets
  for (const Target* t : targets()) ++before[t->TargetType];
  const int singles = before[1];
  const int layered = before[2];
  // The shot broke a bottle (six left) or took a layer off a thick one (seven left, a single
  // more among them).
  ASSERT_TRUE(singles + layered == 6 || singles + layered == 7) << singles << " " << layered;
  ASSERT_GT(layered, 0);
  const int combo = rule()->ContinuouNum;
  const int score = state()->Secord;
  const int bottles = rule()->BottleNum;

  HitLog hits;
  testsupport::EventCounter booms(Events::BoomEvent::TYPE);
  ASSERT_TRUE(eng::ScriptRunner::press(engine(), "UseBoom"));
  EXPECT_EQ(prefs().getInt(PlayerSaver::BOOMNUM, 0), 0);
  ASSERT_TRUE(tickUntil([&] { return booms.count > 0; }, 240)) << "the bomb never went off";
  engine().tick();

  EXPECT_EQ(booms.count, 1);
  EXPECT_EQ(hits.breaks, singles) << "every single broke, once";
  EXPECT_EQ(hits.layers, layered) << "every layered one lost one layer, once";
  std::map<int, int> after;
  for (const Target* t : targets()) ++after[t->TargetType];
  EXPECT_EQ(after, (std::map<int, int>{{1, layered}}));
  EXPECT_EQ(rule()->BottleNum, bottles - singles);
  // Scored as that many bullet hits in a row: each one raises the combo and adds it.
  const int n = singles + layered;
  EXPECT_EQ(rule()->ContinuouNum, combo + n);
  EXPECT_EQ(state()->Secord, score + n * combo + n * (n + 1) / 2);
  EXPECT_TRUE(rule()->isGameing) << "the layered bottles are still there";
  // Two seconds after the bang the bomb's component goes; its effect ends by itself.
  tickUntil([] { return false; }, 3 * 120);
  EXPECT_EQ(engine().find("Boom"), nullptr);
}

TEST_F(PropsScene, TheLaserSightDrawsToTheBottleInLine) {
  startLevel({row("1,6", 20), row("1,3", 8)});
  prefs().setInt(PlayerSaver::LASERNUM, 1);
  ASSERT_TRUE(eng::ScriptRunner::press(engine(), "UseLaser"));
  GunBase* gun = player()->gunShoot.get();
  ASSERT_NE(gun, nullptr);
  eng::GameObject* laser = gun->Laser.get();
  ASSERT_TRUE(laser && laser->activeInHierarchy());
  ASSERT_TRUE(tickUntil([] { return AutoPlayer::TargetInLine(); }, 3000));
  engine().tick();
  const auto* line = laser->getComponent<eng::LineRenderer>();
  ASSERT_NE(line, nullptr);
  const eng::GameObject* first = AutoPlayer::FirstInLine();
  ASSERT_NE(first, nullptr);
  // The far end lies on the bottle in line, well above the gun.
  const glm::vec3 end = line->getPosition(1);
  EXPECT_LT(glm::distance(end, first->transform().position()), 1.0f);
  EXPECT_NEAR(line->material.mainTextureScale.x, glm::distance(end, line->getPosition(0)) * 0.1f,
              0.05f);
}

}  // namespace
}  // namespace scenetest
