// The rules of one level, played in the real game scene with real bullets: the wheel turns,
// the test waits until the gun lines up and touches the playfield, as a player would.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameFlowFixture.h"
#include "engine/render/Light2D.h"
#include "game/core/DateManager.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/HitTargetEvent.h"
#include "game/core/events/PropEvent.h"
#include "game/core/events/ShowGiftEvent.h"
#include "game/weapons/GunBase.h"
#include "game/wheel/Roulette.h"
#include "game/wheel/Target.h"

namespace scenetest {
namespace {

DataClass::Specialstagetable happyRow() {
  DataClass::Specialstagetable r;
  r.id = 1;
  r.type = 0;
  r.target = "1,8";
  r.power = "3,6;8,12";
  return r;
}

// Everything the bus says during a test, in order, as "kind:payload".
struct BusLog {
  std::vector<std::string> lines;
  void OnBreak(Events::BottleBreakEvent& e) {
    lines.push_back(std::string("break:") + (e.isHit ? "hit" : "miss"));
  }
  void OnHit(Events::HitTargetEvent& e) {
    lines.push_back("hit:" + std::to_string(e.score) + "," + std::to_string(e.type));
  }
  void OnGift(Events::ShowGiftEvent&) { lines.push_back("gift"); }
  void OnProp(Events::PropEvent& e) { lines.push_back("prop:" + std::to_string(e.type)); }
  BusLog() {
    Events::GameEvents::AddListener(Events::BottleBreakEvent::TYPE,
                                    Events::EventListener::make(this, &BusLog::OnBreak));
    Events::GameEvents::AddListener(Events::HitTargetEvent::TYPE,
                                    Events::EventListener::make(this, &BusLog::OnHit));
    Events::GameEvents::AddListener(Events::ShowGiftEvent::TYPE,
                                    Events::EventListener::make(this, &BusLog::OnGift));
    Events::GameEvents::AddListener(Events::PropEvent::TYPE,
                                    Events::EventListener::make(this, &BusLog::OnProp));
  }
  ~BusLog() {
    Events::GameEvents::RemoveListener(Events::BottleBreakEvent::TYPE,
                                       Events::EventListener::make(this, &BusLog::OnBreak));
    Events::GameEvents::RemoveListener(Events::HitTargetEvent::TYPE,
                                       Events::EventListener::make(this, &BusLog::OnHit));
    Events::GameEvents::RemoveListener(Events::ShowGiftEvent::TYPE,
                                       Events::EventListener::make(this, &BusLog::OnGift));
    Events::GameEvents::RemoveListener(Events::PropEvent::TYPE,
                                       Events::EventListener::make(this, &BusLog::OnProp));
  }
  int count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
};

class LevelRulesScene : public GameFlow {
 protected:
  // The game scene at level index `level` with the given tables, the way the menu enters it,
  // played up to the moment the level takes touches.
  void startLevel(std::vector<DataClass::Stagetable> rows, int level = 0, int carried = 0) {
    openMain();
    ASSERT_NE(state(), nullptr);
    DateManager tables;
    tables.stagetables = std::move(rows);
    tables.specialstables = {happyRow(), happyRow()};
    state()->date = tables;
    state()->bonusBull = 2;
    state()->BullNum = carried;
    // Level index 0 starts with the first level's intro; any other index L is entered as a
    // continued game saved at L - 1, which announces and then plays L.
    state()->Level = level == 0 ? 0 : level - 1;
    state()->isContinueGame = level != 0;
    engine().loadScene("Menu");
    ASSERT_TRUE(tickUntil([&] { return rule() != nullptr; }, 10));
    ASSERT_TRUE(enterPlay()) << "the level never started";
  }
};

TEST_F(LevelRulesScene, TheWheelsKnowTheRulesThePlayerAndTheLight) {
  startLevel({row("1,1", 8)});
  eng::GameObject* wheelObject = engine().find("Roulette");
  ASSERT_NE(wheelObject, nullptr);
  const Roulette* wheel = wheelObject->getComponent<Roulette>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->gameRule.get(), rule());
  EXPECT_EQ(wheel->controller.get(), player());
  // A bullet on either disc flashes the scene's light.
  const eng::Light2D* light = engine().find("Light")->getComponent<eng::Light2D>();
  EXPECT_EQ(wheel->light.get(), light);
  ASSERT_TRUE(wheel->smallRou);
  EXPECT_EQ(wheel->smallRou->light.get(), light);
}

// The rules hand the markers' world positions to the player, who places the two guns by them
// under its gun holder: the scene's markers must bring both guns onto the screen, level with
// the hand gun.
TEST_F(LevelRulesScene, TheSceneMarksPlaceTheDoubleGunsOnScreenBesideTheHandGun) {
  startLevel({row("1,1", 8)});
  const eng::GameObject* left = rule()->leftGunPositon.get();
  const eng::GameObject* right = rule()->rightGunPositon.get();
  ASSERT_TRUE(left && right);
  const float handGunY = player()->Gun->transform().position().y;
  player()->CreatDoubleGun(left->transform().position(), right->transform().position());
  engine().tick();
  ASSERT_TRUE(player()->LeftgunShoot && player()->RightgunShoot);
  for (const GunBase* gun : {player()->LeftgunShoot.get(), player()->RightgunShoot.get()}) {
    const glm::vec3 at = gun->transform().position();
    EXPECT_LT(std::abs(at.x), 6.0f);
    EXPECT_NEAR(at.y, handGunY, 0.5f);
  }
  EXPECT_LT(player()->LeftgunShoot->transform().position().x, 0.0f);
  EXPECT_GT(player()->RightgunShoot->transform().position().x, 0.0f);
}

TEST_F(LevelRulesScene, WonLevelCarriesItsBulletsIntoTheNext) {
  startLevel({row("1,1", 8), row("1,3", 10)});
  EXPECT_EQ(rule()->BullNum, 10) << "0 carried + 8 + 2";
  EXPECT_EQ(rule()->BottleNum, 1);
  // Two shots at the bare disc, then the last bottle: 7 bullets left.
  ASSERT_TRUE(shootDisc());
  ASSERT_TRUE(shootDisc());
  ASSERT_TRUE(shootTarget());
  EXPECT_FALSE(rule()->isGameing) << "the last target broke: the level is over";
  EXPECT_EQ(state()->BullNum, 7);
  ASSERT_TRUE(enterPlay());
  EXPECT_EQ(state()->Level, 1);
  EXPECT_EQ(rule()->BullNum, 19) << "7 carried + 10 + 2";
  EXPECT_EQ(rule()->BottleNum, 3);
}

TEST_F(LevelRulesScene, LayeredBottleTakesThreeHitsWithItsReports) {
  // Kind 3 is the heavy bottle, TargetType 3.
  startLevel({row("3,1", 8), row("1,3", 8)});
  BusLog bus;
  ASSERT_TRUE(shootTarget());
  ASSERT_TRUE(shootTarget());
  EXPECT_EQ(bus.lines, (std::vector<std::string>{"hit:2,2", "hit:2,2"}));
  EXPECT_EQ(rule()->BottleNum, 1);
  ASSERT_TRUE(shootTarget());
  EXPECT_EQ(bus.lines, (std::vector<std::string>{"hit:2,2", "hit:2,2", "hit:1,1", "break:hit"}));
  EXPECT_EQ(rule()->BottleNum, 0);
  EXPECT_EQ(state()->Secord, 1 + 2 + 3) << "three hits in a row";
}

// A gift sends no speed prop: its break reports are the gift, then the break and the hit.
TEST_F(LevelRulesScene, GiftBottleSendsOnlyTheGiftEvent) {
  // Kind 6 is the gift bottle; a plain one keeps the level going after it.
  startLevel({row("6,1;1,1", 8), row("1,3", 8)});
  BusLog bus;
  ASSERT_TRUE(shootWhen([](const eng::GameObject* o) {
    const Target* t = o ? o->getComponent<Target>() : nullptr;
    return t && t->isGift;
  }));
  EXPECT_EQ(bus.lines, (std::vector<std::string>{"gift", "hit:1,1", "break:hit"}));
}

TEST_F(LevelRulesScene, LastBulletBreakingTheLastTargetWins) {
  startLevel({row("1,1", 0), row("1,3", 8)});  // 0 + 0 + 2 bullets
  ASSERT_TRUE(shootDisc());
  EXPECT_EQ(rule()->BullNum, 1);
  ASSERT_TRUE(shootTarget());
  EXPECT_FALSE(rule()->isGameOver);
  EXPECT_EQ(state()->BullNum, 0);
  ASSERT_TRUE(enterPlay());
  EXPECT_EQ(state()->Level, 1) << "won, not lost";
}

TEST_F(LevelRulesScene, LastBulletOnTheDiscEndsTheGame) {
  startLevel({row("1,2", 0), row("1,3", 8)});
  ASSERT_TRUE(shootDisc());
  ASSERT_TRUE(shootDisc());
  EXPECT_FALSE(rule()->isGameing);
  EXPECT_EQ(rule()->BullNum, 0);
  EXPECT_EQ(state()->Level, 0);
  EXPECT_TRUE(tickUntil([&] { return isActive("GameOver"); }, 600)) << "the game-over screen";
}

// A volley ends the level on the disc while another of its bullets is still on its way to a
// bottle, which breaks after the game-over screen is up; the player takes the relive.
class LateBreakScene : public LevelRulesScene {
 protected:
  // Loses a level of `target` bottles with 2 bullets, then breaks one bottle the way that late
  // bullet's contact does, and takes the relive.
  void loseThenBreakOneLate(const char* target) {
    startLevel({row(target, 0), row("1,3", 8)});  // 0 + 0 + 2 bullets
    ASSERT_TRUE(shootDisc());
    ASSERT_TRUE(shootDisc());
    ASSERT_FALSE(rule()->isGameing) << "lost";
    std::vector<Target*> left;
    for (Target* t : engine().findObjectsOfType<Target>()) {
      if (!t->gameObject().isDestroyQueued()) left.push_back(t);
    }
    ASSERT_FALSE(left.empty());
    left.front()->HitOn();
    engine().tick();
    ASSERT_TRUE(press("KeepLife"));
  }
  void expectWon() {
    ASSERT_TRUE(tickUntil([&] { return isActive("NextLevel"); }, 600))
        << "the relived level is never won";
    ASSERT_TRUE(enterPlay());
    EXPECT_EQ(state()->Level, 1);
  }
};

TEST_F(LateBreakScene, TheRelivedLevelIsWonWithTheBottlesStillOnTheWheel) {
  loseThenBreakOneLate("1,2");
  ASSERT_TRUE(tickUntil([&] { return playing(); }, 600));
  EXPECT_EQ(rule()->BottleNum, 1) << "the late break is counted";
  ASSERT_TRUE(shootTarget());
  expectWon();
}

TEST_F(LateBreakScene, TheRelivedLevelIsWonAtOnceWhenTheLateBulletTookTheLastBottle) {
  loseThenBreakOneLate("1,1");
  expectWon();
}

TEST_F(LevelRulesScene, MissEndsTheCombo) {
  startLevel({row("1,3", 8), row("1,3", 8)});
  ASSERT_TRUE(shootTarget());
  ASSERT_TRUE(shootTarget());
  EXPECT_EQ(rule()->ContinuouNum, 2);
  EXPECT_EQ(state()->Secord, 3);
  ASSERT_TRUE(shootDisc());
  EXPECT_EQ(rule()->ContinuouNum, 0);
  // The disc's own report may come before or after the miss (the two sides of one contact),
  // so it adds the old combo or nothing; after it a new run starts from 1.
  const int afterMiss = state()->Secord;
  EXPECT_TRUE(afterMiss == 3 || afterMiss == 5) << afterMiss;
  ASSERT_TRUE(shootTarget());
  EXPECT_EQ(state()->Secord, afterMiss + 1);
}

TEST_F(LevelRulesScene, WinningLevelIndexFourAnnouncesSpecialRowZero) {
  std::vector<DataClass::Stagetable> rows(6, row("1,3", 8));
  rows[4] = row("1,1", 8);
  startLevel(rows, 4);
  const int before = state()->Secord;
  ASSERT_TRUE(shootTarget());
  EXPECT_TRUE(rule()->isSpaiclLevel) << "after the fifth level comes a special level";
  // The hit that cleared the fifth level scores for the run, not for the special level.
  EXPECT_EQ(state()->Secord, before + 1);
  EXPECT_EQ(rule()->SpecialScord, 0);
  EXPECT_EQ(state()->Level, 4) << "a special level does not raise the level index";
  // Its intro and countdown lead into the happy level of that row, still at level index 4.
  Roulette* wheel = rule()->roulette.get();
  ASSERT_TRUE(tickUntil([&] { return playing() && wheel->HappyLevel; }, 1200));
  EXPECT_TRUE(rule()->isSpaiclLevel);
  EXPECT_EQ(state()->Level, 4);
  EXPECT_EQ(wheel->CrazyBottleNum, 9) << "row 0's eight bottles and the falling object";
}

}  // namespace
}  // namespace scenetest
