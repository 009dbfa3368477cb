// The edges of a run that a player reaches by playing fast or by leaving and coming back:
// bullets still in flight when the game ends, taps after the last bullet, the last hit of a
// level, a new game after HOME, a game continued from any saved level, and touches on the
// HUD's offers and prop icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/PlayerSaver.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/HitTargetEvent.h"
#include "game/ui/LevelUI.h"
#include "game/weapons/GunBase.h"
#include "tests/support/EventCounter.h"

namespace scenetest {
namespace {

class RunState : public GameFlow {
 protected:
  LevelUI* hud() { return engine().findObjectOfType<LevelUI>(); }

  // A new game from the menu on the given tables, up to the first level taking touches.
  void newGame(std::vector<DataClass::Stagetable> rows) {
    openMain();
    ASSERT_NE(state(), nullptr);
    state()->date.stagetables = std::move(rows);
    ASSERT_TRUE(press("StartGame"));
    ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
    ASSERT_TRUE(enterPlay());
  }

  // `count` taps on the playfield, `apart` ticks from each other, starting next tick.
  void quickTaps(int count, int apart) {
    auto* input = engine().system<eng::Input>();
    const std::int64_t now = engine().time().frameCount;
    for (int i = 0; i < count; ++i) {
      input->queueTap(now + 1 + i * apart, input->toPixels({0.5f, 0.62f}));
    }
  }

  // Ticks until the game is over, or false.
  bool untilOver(int maxTicks = 600) {
    return tickUntil([&] { return rule()->IsOver(); }, maxTicks);
  }

  // HOME from the settings panel, then continue from the menu, up to the continued level
  // taking touches. The score must not be 0, or HOME leaves nothing to continue.
  void homeAndContinue() {
    if (GameRule* r = rule(); r && !r->isSpaiclLevel) {
      ASSERT_TRUE(press("ShowSetting"));
      ASSERT_TRUE(press("ReturnMain"));
    } else {
      // A special level hides the HUD's settings button: the app is left as a phone leaves it.
      engine().loadScene("Main");
    }
    ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Main"; }, 20));
    engine().tick();
    ASSERT_TRUE(press("StartGame"));
    ASSERT_TRUE(press("YesKeep"));
    ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
    ASSERT_TRUE(enterPlay());
  }
};

// Four bullets fired two ticks apart: the first impact ends the game while three are still
// in flight. Their hits neither score nor end the game again, so the run's one relive is
// still on offer.
TEST_F(RunState, BulletsInFlightAtGameOverLeaveTheReliveOnOffer) {
  newGame({row("1,8", 2), row("1,8", 2)});
  ASSERT_EQ(rule()->BullNum, 4);
  testsupport::EventCounter overs("GameOverEvent");
  quickTaps(4, 2);
  ASSERT_TRUE(untilOver());
  const int scoreAtOver = state()->Secord;
  ASSERT_TRUE(bulletsInFlight()) << "the test needs bullets still in flight at game over";
  ASSERT_TRUE(tickUntil([&] { return !bulletsInFlight(); }, 600));
  EXPECT_EQ(overs.count, 1) << "one game over, one game-over screen";
  EXPECT_EQ(state()->Secord, scoreAtOver) << "late hits do not score";
  ASSERT_TRUE(tickUntil([&] { return isActive("KeepLife"); }, 600));
  EXPECT_NE(hud()->GameoverText->text, "GAME OVER");
  // The decline fades in with its button rather than standing there, readable and dead.
  const eng::Text* decline = hud()->NoThanks->gameObject().getComponentInChildren<eng::Text>();
  ASSERT_NE(decline, nullptr);
  EXPECT_LT(decline->color.a, 1.0f);

  // The relive works, and the next game over of the run is the one without an offer.
  ASSERT_TRUE(press("KeepLife"));
  ASSERT_TRUE(tickUntil([&] { return playing(); }, 600));
  EXPECT_FALSE(rule()->IsOver());
  EXPECT_EQ(rule()->BullNum, 12);
}

// The player goes home the moment the game ends, with bullets still in flight. The scene
// changes after the frame, so a hit can still land after the reset in that frame (reported
// here as the disc's report would be): it must not take the next game's relive.
TEST_F(RunState, ALateHitAfterGoingHomeLeavesTheNextGamesRelive) {
  newGame({row("1,8", 2), row("1,8", 2)});
  quickTaps(4, 2);
  ASSERT_TRUE(untilOver());
  state()->BackToMain();
  EXPECT_TRUE(state()->canRelive);
  Events::GameEvents::DispatchEvent(Events::HitTargetEvent(0, 0));
  EXPECT_TRUE(state()->canRelive);
  ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Main"; }, 20));
  EXPECT_TRUE(state()->canRelive);
}

// Taps after the last bullet fire nothing and count nothing, however fast they come.
TEST_F(RunState, NoShotIsFiredOrCountedAtZeroBullets) {
  newGame({row("1,8", 0), row("1,8", 0)});
  ASSERT_EQ(rule()->BullNum, 2);
  testsupport::EventCounter shots("GunShootEvent");
  int lowest = rule()->BullNum;
  quickTaps(6, 2);
  for (int i = 0; i < 30; ++i) {
    engine().tick();
    ASSERT_NE(rule(), nullptr);
    lowest = std::min(lowest, rule()->BullNum);
  }
  EXPECT_EQ(shots.count, 2);
  EXPECT_EQ(lowest, 0);
  EXPECT_LE(static_cast<int>(engine().findObjectsWithTag("Bullet").size()), 2);
}

// The last bullet breaks a bottle but others remain: the game ends with that hit's score in
// the run, and the best score saved and shown is the score the player made.
TEST_F(RunState, TheLastHitCountsInTheScoreSavedAsBest) {
  newGame({row("1,8", 0), row("1,8", 0)});
  ASSERT_TRUE(shootTarget());
  ASSERT_TRUE(shootTarget());
  ASSERT_TRUE(rule()->IsOver());
  EXPECT_EQ(state()->Secord, 1 + 2) << "two hits in a row";
  EXPECT_EQ(prefs().getInt(PlayerSaver::BESTSCORD, -1), 3);
  ASSERT_TRUE(tickUntil([&] { return isActive("GameOver"); }, 60));
  EXPECT_EQ(hud()->gameoverScordText->text, "3");
}

// The last bullet meets the disc and the last target in the same physics step, and the
// disc's report comes first: the target broke, so the level is won, not lost.
TEST_F(RunState, TheLastBulletThatAlsoTouchesTheDiscWinsTheLevel) {
  newGame({row("1,1", 0), row("1,8", 0)});
  ASSERT_EQ(rule()->BottleNum, 1);
  ASSERT_TRUE(shootDisc());
  ASSERT_EQ(rule()->BullNum, 1);
  tapPlayfield();
  ASSERT_TRUE(tickUntil([&] { return rule()->BullNum == 0; }, 10));
  // One step's reports, in the order the contacts came: disc, then the target's hit and break.
  Events::GameEvents::DispatchEvent(Events::HitTargetEvent(0, 0));
  Events::GameEvents::DispatchEvent(Events::HitTargetEvent(1, 1));
  Events::GameEvents::DispatchEvent(Events::BottleBreakEvent(true));
  engine().runTicks(3);
  EXPECT_FALSE(rule()->IsOver()) << "the level was lost";
  EXPECT_TRUE(tickUntil([&] { return isActive("NextLevel"); }, 600));
  EXPECT_FALSE(isActive("GameOver"));
}

// HOME in the middle of a run keeps it for a continue; a new game chosen instead starts clean.
TEST_F(RunState, ANewGameAfterHomeStartsFromACleanRun) {
  newGame({row("1,8", 7), row("1,8", 7)});
  state()->Secord = 500;
  state()->BullNum = 10;
  state()->canRelive = false;
  state()->useHandGunTimes = 7;
  state()->gunPath = "Prefab/gun/elsewhere";
  ASSERT_TRUE(press("ShowSetting"));
  ASSERT_TRUE(press("ReturnMain"));
  ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Main"; }, 20));
  engine().tick();
  EXPECT_EQ(state()->Secord, 500) << "HOME keeps the run for a continue";

  ASSERT_TRUE(press("StartGame"));
  ASSERT_TRUE(isActive("KeepPop")) << "the run left by HOME can be continued";
  // Under the pop-up the play button takes no press.
  const eng::Button* play = engine().find("StartGame")->getComponent<eng::Button>();
  EXPECT_FALSE(play->isInteractable());
  ASSERT_TRUE(press("NoKeep"));
  ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
  ASSERT_TRUE(enterPlay());
  EXPECT_EQ(state()->Level, 0);
  EXPECT_EQ(state()->Secord, 0);
  EXPECT_EQ(rule()->BullNum, 7 + 2) << "a fresh game's bullets, nothing carried";
  EXPECT_TRUE(state()->canRelive);
  EXPECT_EQ(state()->useHandGunTimes, 1);
  EXPECT_EQ(state()->gunPath, GameInstance::DefaultGunPath);
  EXPECT_EQ(prefs().getInt(PlayerSaver::BOOMNUM, -1), 4);
}

// A game saved at any level continues there, the second level included; the next-level
// screen of a continued game does not claim a level was cleared.
TEST_F(RunState, AGameSavedAtLevelIndexOneContinuesThere) {
  prefs().setInt(PlayerSaver::CANLOADGAME, 1);
  prefs().setInt(PlayerSaver::LASTLEVEL, 1);
  prefs().setInt(PlayerSaver::LASTSCORD, 50);
  prefs().setInt(PlayerSaver::LASTBULLNUM, 5);
  openMain();
  ASSERT_TRUE(press("StartGame"));
  ASSERT_TRUE(press("YesKeep"));
  ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
  ASSERT_TRUE(tickUntil([&] { return isActive("NextLevel"); }, 600)) << "no first-level intro";
  EXPECT_EQ(hud()->NextLevelText->text, "Level 2");
  EXPECT_FALSE(hud()->LevelClear->activeSelf());
  ASSERT_TRUE(enterPlay());
  EXPECT_EQ(state()->Level, 1);
  EXPECT_EQ(state()->Secord, 50);
  EXPECT_EQ(prefs().getInt(PlayerSaver::LASTLEVEL, -1), 1) << "the snapshot keeps the level";
  EXPECT_FALSE(state()->isContinueGame) << "the choice is used up by the game it started";
}

// Every HUD control takes its touch: a tap on an offer badge or a prop icon does what that
// control does (ten more bullets, infinite bullets, ...) but never fires nor costs a bullet.
TEST_F(RunState, TouchesOnOffersAndPropIconsDoNotFire) {
  newGame({row("1,8", 7), row("1,8", 7)});
  // The offers are hidden until offered; they are shown here as an offer shows them.
  LevelUI* ui = hud();
  ASSERT_NE(ui, nullptr);
  for (const eng::Ref<eng::GameObject>& offer : {ui->GetGun, ui->Getammo, ui->GetContinue}) {
    ASSERT_TRUE(offer);
    offer->setActive(true);
  }
  const char* const kControls[] = {"GetAdGun", "Getammo",   "GetContinue",
                                   "BoomProp", "LaserProp", "InfiniteProp"};
  for (const char* name : kControls) {
    SCOPED_TRACE(name);
    eng::GameObject* control = engine().find(name);
    ASSERT_NE(control, nullptr);
    engine().tick();  // lay the shown control out
    const int bullets = rule()->BullNum;
    testsupport::EventCounter shots("GunShootEvent");
    auto* input = engine().system<eng::Input>();
    const eng::UiRectArea area = control->getComponent<eng::UiRect>()->screenRect();
    input->queueTap(engine().time().frameCount + 1, area.center());
    engine().runTicks(5);
    EXPECT_EQ(shots.count, 0);
    if (rule()->BullNum >= 0) {
      EXPECT_GE(rule()->BullNum, bullets);
    }
  }
  // The keep-combo offer hid itself when it was taken.
  ui->GetContinue->setActive(true);
  engine().tick();

  // The keep-combo offer stands clear of the gun, where the player's finger fires.
  auto* render = engine().system<eng::RenderSystem>();
  const glm::vec3 gun =
      render->mainCamera()->worldToScreenPoint(player()->Gun->transform().position());
  const glm::vec2 gunPixels{gun.x, static_cast<float>(kHeight) - gun.y};
  const eng::UiRectArea keep =
      engine().find("GetContinue")->getComponent<eng::UiRect>()->screenRect();
  EXPECT_FALSE(keep.contains(gunPixels));
  EXPECT_GT(std::abs(keep.center().x - gunPixels.x), keep.size.x);
}

// HOME with a special gun in hand, or with one whose bullets just ran out, then continue: the
// continued game starts with the hand gun and the gun counters of a clean run, and its shots
// spend the level's bullets, not a special gun's count that would never run out.
TEST_F(RunState, AGameContinuedAfterHomeStartsWithTheHandGun) {
  struct Case {
    const char* name;
    int shotsLeftOnTheGun;  // 0: spent at HOME
  };
  const Case cases[] = {{"a gun in hand", 5}, {"a gun spent", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(newGame({row("1,8", 20), row("1,8", 20), row("1,8", 20)}));
    LevelUI* ui = hud();
    ASSERT_NE(ui, nullptr);
    ASSERT_GE(ui->guns.size(), 5u);
    // Taking the offered M16 as the gun offer gives it.
    state()->isSpecialGun = true;
    ui->GunType(4);
    ASSERT_TRUE(press("SetGun"));
    ASSERT_EQ(state()->gunPath, "Prefab/gun/m16");
    rule()->SpeicaGunlBull = c.shotsLeftOnTheGun == 0 ? 1 : c.shotsLeftOnTheGun;
    if (c.shotsLeftOnTheGun == 0) {
      ASSERT_TRUE(shootDisc());
      ASSERT_FALSE(state()->isSpecialGun) << "the gun is spent";
    }
    state()->Secord = 10;
    ASSERT_NO_FATAL_FAILURE(homeAndContinue());

    EXPECT_FALSE(state()->isSpecialGun);
    EXPECT_EQ(state()->gunPath, GameInstance::DefaultGunPath);
    EXPECT_EQ(state()->useHandGunTimes, 1) << "one level with the hand gun, as in a new game";
    ASSERT_NE(player()->gunShoot.get(), nullptr);
    EXPECT_EQ(player()->gunShoot->GunPath, GameInstance::DefaultGunPath);
    EXPECT_EQ(rule()->SpeicaGunlBull, 0);
    const int bullets = rule()->BullNum;
    ASSERT_TRUE(shootDisc());
    EXPECT_EQ(rule()->BullNum, bullets - 1);
    EXPECT_FALSE(state()->isSpecialGun);

    state()->BackToMain();
    engine().tick();
  }
}

// The run is left in the middle of the special level after the fifth level, after a snapshot:
// the continue starts the level after the special one, with the score the run had when the
// special level began, and not the fifth level again with its points already counted.
TEST_F(RunState, AGameLeftInASpecialLevelContinuesWithTheLevelAfterIt) {
  std::vector<DataClass::Stagetable> rows(8, row("1,1", 5));
  ASSERT_NO_FATAL_FAILURE(newGame(rows));
  state()->Level = 4;
  state()->Secord = 100;
  ASSERT_TRUE(shootTarget());
  const int score = state()->Secord;
  ASSERT_EQ(score, 101);
  ASSERT_TRUE(tickUntil([&] { return rule()->isSpaiclLevel && rule()->isGameing; }, 3000))
      << "the special level after the fifth";
  // A periodic snapshot in the special level.
  engine().runTicks(201);
  ASSERT_TRUE(rule()->isSpaiclLevel);
  EXPECT_EQ(prefs().getInt(PlayerSaver::LASTLEVEL, -1), 5);
  EXPECT_EQ(prefs().getInt(PlayerSaver::LASTSCORD, -1), score);

  ASSERT_NO_FATAL_FAILURE(homeAndContinue());
  EXPECT_EQ(state()->Level, 5) << "the level after the special one";
  EXPECT_EQ(state()->Secord, score);
  EXPECT_FALSE(rule()->isSpaiclLevel);
}

}  // namespace
}  // namespace scenetest
