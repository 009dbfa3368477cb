#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Text.h"
#include "game/core/PlayController.h"
#include "game/core/PlayerSaver.h"
#include "game/core/TableCells.h"
#include "game/core/events/GameOverEvent.h"
#include "game/core/events/GameStartEvent.h"
#include "game/core/events/MissEvent.h"

using rulestest::RulesFixture;
using rulestest::special;
using rulestest::stage;

namespace {

class Rules : public RulesFixture {};

TEST_F(Rules, ARunOfHitsIsWorthItsComboCountsAndAMissEndsIt) {
  makeScene({stage(30, 30, "1,8")});
  rules->init();
  ASSERT_EQ(rules->BullNum, 32);
  for (int i = 0; i < 5; ++i) hit(1);
  EXPECT_EQ(state->Secord, 1 + 2 + 3 + 4 + 5);
  EXPECT_EQ(rules->ContinuouNum, 5);
  EXPECT_EQ(ui->secordShown, "15");
  EXPECT_EQ(ui->SecordText->text, "15");
  EXPECT_EQ(ui->continuouShown, 5);

  Events::GameEvents::DispatchEvent(Events::MissEvent());
  EXPECT_EQ(rules->ContinuouNum, 0);
  EXPECT_EQ(state->Secord, 15);

  // A hit on the wheel itself adds the running combo once more without raising it.
  hit(1);
  hit(1);
  ASSERT_EQ(state->Secord, 15 + 1 + 2);
  rules->AddSecord(0);
  EXPECT_EQ(state->Secord, 15 + 1 + 2 + 2);
  EXPECT_EQ(rules->ContinuouNum, 2);
  // A hit is counted for the combo only once the shot has scored.
  rules->Shoot();
  rules->AddSecord(1);
  EXPECT_EQ(rules->ContinuouNum, 2);
}

TEST_F(Rules, RemainingBulletsAreCarriedIntoTheNextLevel) {
  // Level 0: 5 of its own + 2 bonus. Level 1 brings 10.
  makeScene({stage(5, 5), stage(10, 10), stage(10, 10)});
  rules->init();
  EXPECT_EQ(rules->BullNum, 7);
  EXPECT_EQ(rules->BottleNum, 3);
  EXPECT_EQ(ui->bullShown, "x 7");

  breakTargets(3);
  EXPECT_FALSE(rules->isGameing);
  EXPECT_EQ(state->BullNum, 7);
  EXPECT_EQ(ui->nextLevelBullets, 10);

  engine_.tick();  // the next-level screen plays
  rulestest::EventCounter started(Events::GameStartEvent::TYPE);
  rules->NextLevel();
  EXPECT_EQ(state->Level, 1);
  EXPECT_EQ(rules->BullNum, 7 + 10 + 2);
  EXPECT_EQ(ui->bullShown, "x 19");
  EXPECT_EQ(rules->BottleNum, 3);
  EXPECT_TRUE(rules->isGameing);
  EXPECT_EQ(started.count, 1);
  // The level start saved the bullets carried in, not the ones the level adds.
  EXPECT_EQ(store_.getInt(PlayerSaver::LASTBULLNUM, -1), 7);
  EXPECT_EQ(store_.getInt(PlayerSaver::LASTLEVEL, -1), 1);
}

TEST_F(Rules, TheLastBulletThatBreaksTheLastTargetWins) {
  makeScene({stage(5, 5), stage(4, 4)});
  rules->init();
  rules->BullNum = 1;
  rules->BottleNum = 1;
  rules->Shoot();
  ASSERT_EQ(rules->BullNum, 0);
  ASSERT_TRUE(rules->isGameOver);
  // The shot alone ends nothing: the end check after its impact does.
  EXPECT_TRUE(rules->isGameing);

  breakTargets(1);
  EXPECT_FALSE(rules->isGameOver);
  EXPECT_FALSE(rules->isGameing);
  EXPECT_FALSE(ui->GameOver->activeSelf());
  EXPECT_EQ(ui->nextLevelBullets, 4);
  EXPECT_EQ(state->BullNum, 0);
  // The player controller's own end check after the same hit finds nothing more to end.
  EXPECT_FALSE(rules->CheckIsGameOver());
  EXPECT_FALSE(ui->GameOver->activeSelf());
}

TEST_F(Rules, TheLastBulletHittingTheWheelEndsTheGame) {
  makeScene({stage(5, 5), stage(4, 4)});
  rules->init();
  store_.setInt(PlayerSaver::CANLOADGAME, 1);
  rules->BullNum = 1;
  rules->Shoot();
  rulestest::EventCounter over(Events::GameOverEvent::TYPE);
  rules->AddSecord(0);
  EXPECT_TRUE(rules->CheckIsGameOver());
  EXPECT_FALSE(rules->isGameing);
  EXPECT_TRUE(ui->GameOver->activeSelf());
  EXPECT_EQ(over.count, 1);
  EXPECT_EQ(store_.getInt(PlayerSaver::CANLOADGAME, -1), 0);
}

TEST_F(Rules, ALevelWithNegativeOriginalBulletsNeverEndsByBulletsAndCarriesNothing) {
  makeScene({stage(-1, 0), stage(4, 4)}, {}, 0, 7);
  rules->init();
  EXPECT_EQ(rules->BullNum, -1);
  EXPECT_EQ(ui->bullShown, "\u221E");
  EXPECT_EQ(ui->BullNum->text, "\u221E");
  EXPECT_EQ(ui->BullNum->fontSize, 90);
  // The count is a marker, not a supply: shots leave it where it is.
  for (int i = 0; i < 3; ++i) rules->Shoot();
  EXPECT_EQ(rules->BullNum, -1);
  EXPECT_FALSE(rules->isGameOver);
  EXPECT_FALSE(rules->CheckIsGameOver());
  EXPECT_TRUE(rules->isGameing);

  breakTargets(3);
  EXPECT_FALSE(rules->isGameing);
  EXPECT_EQ(state->BullNum, 7);
}

TEST_F(Rules, EveryFifthLevelAnnouncesItsSpecialRow) {
  // Row i brings i bullets, so the next-level screen tells which row it read; the special rows
  // are of three different kinds, so the announced kind tells the special row.
  std::vector<DataClass::Stagetable> rows;
  for (int i = 0; i < 21; ++i) rows.push_back(stage(5, i));
  makeScene(std::move(rows), {special(1), special(0), special(2)});
  struct Case {
    int level;
    bool special;
    int kind;
    int specialBullets;
  } cases[] = {
      {0, false, 0, 120},
      {3, false, 0, 120},
      {4, true, 1, -1},
      {5, false, 0, 120},
      {9, true, 0, 120},
      {14, true, 2, -1},
      {-1, false, 0, 120},
      // Past the last special row: the rows go round.
      {19, true, 1, -1},
  };
  for (const Case& c : cases) {
    rules->isSpaiclLevel = false;
    rules->SpecialBullnum = 120;
    ui->nextLevelBullets = -99;
    ui->ShowSpecialAnim(-1);
    state->Level = c.level;
    rules->ToNextLevel();
    EXPECT_EQ(rules->isSpaiclLevel, c.special) << c.level;
    EXPECT_EQ(ui->specialType(), c.special ? c.kind : -1) << c.level;
    EXPECT_EQ(rules->SpecialBullnum, c.specialBullets) << c.level;
    // A normal level goes on to the next-level screen instead, with the next row's bullets.
    EXPECT_EQ(ui->nextLevelBullets, c.special ? -99 : c.level + 1) << c.level;
  }
}

TEST_F(Rules, TheEndOfASpecialLevelShowsItsResultsNotAnotherAnnouncement) {
  makeScene({stage(5, 5), stage(6, 6)}, {special(1)}, 4);
  rules->ToNextLevel();
  ASSERT_TRUE(rules->isSpaiclLevel);
  ui->ShowSpecialAnim(-1);
  wheel->GameIsStart = true;
  rules->ToNextLevel();
  EXPECT_TRUE(rules->isSpaiclLevel);
  EXPECT_EQ(ui->specialType(), -1);
  EXPECT_FALSE(wheel->GameIsStart);
  EXPECT_EQ(state->Level, 4);
}

TEST_F(Rules, ASpecialGunExpiresAtItsLastBulletAndTheHandGunComesBackAtALimitedLevel) {
  makeScene({stage(10, 10, "1,9"), stage(-1, -1), stage(10, 10)}, {}, 0, 20);
  state->isSpecialGun = true;
  rules->SpeicaGunlBull = 20;
  rules->init();
  ASSERT_EQ(rules->BullNum, 32);
  for (int i = 0; i < 19; ++i) rules->Shoot();
  EXPECT_TRUE(state->isSpecialGun);
  EXPECT_FALSE(rules->canShowGunExpired);
  rules->Shoot();
  EXPECT_FALSE(state->isSpecialGun) << "the twentieth shot spends it";
  EXPECT_TRUE(rules->canShowGunExpired);
  EXPECT_EQ(rules->BullNum, 12) << "its shots counted against the level too";

  // An unlimited level keeps the notice for later; the next limited one shows it.
  state->Level = 1;
  rules->init();
  EXPECT_TRUE(rules->canShowGunExpired);
  EXPECT_FALSE(ui->GunExpired->activeSelf());
  state->Level = 2;
  rules->init();
  EXPECT_FALSE(rules->canShowGunExpired);
  EXPECT_TRUE(ui->GunExpired->activeSelf());
}

TEST_F(Rules, ALevelStartedUnderTheInfiniteBulletsPropBanksItsBullets) {
  makeScene({stage(10, 10)}, {}, 0, 7);
  state->isInfinite = true;
  rules->init();
  EXPECT_EQ(state->BullNum, 7 + 10 + 2) << "banked in the state";
  EXPECT_EQ(rules->BullNum, -1);
  EXPECT_TRUE(ui->bullSlider->activeSelf());
  rules->Shoot();
  rules->Shoot();
  EXPECT_EQ(rules->BullNum, -1) << "shots under the prop are free";
  EXPECT_EQ(state->BullNum, 19);

  state->isInfinite = false;
  state->BullNum = 0;
  rules->init();
  EXPECT_EQ(rules->BullNum, 12);
  EXPECT_FALSE(ui->bullSlider->activeSelf());
}

TEST_F(Rules, InfiniteBulletsRunningOutInAnUnlimitedLevelLeaveItUnlimited) {
  // A gallery entered while the prop still runs from the level before, whose 7 bullets are
  // banked.
  makeScene({stage(-1, 0, "1,3")}, {}, 0, 7);
  state->isInfinite = true;
  rules->init();
  ASSERT_EQ(rules->BullNum, -1);
  rules->StopInfiniteBull();
  EXPECT_FALSE(state->isInfinite);
  EXPECT_EQ(rules->BullNum, -1) << "the bank is not the gallery's count";
  for (int i = 0; i < 10; ++i) {
    hit(0);
    rules->CheckIsGameOver();
  }
  EXPECT_TRUE(rules->isGameing) << "bullets never end an unlimited level";
  breakTargets(3);
  EXPECT_FALSE(rules->isGameing);
  EXPECT_EQ(state->BullNum, 7) << "the bank is carried as it was";
}

TEST_F(Rules, TheKeepComboButtonNeedsARewardedVideoAndLastsThreeShots) {
  struct Case {
    bool ad;
    int combo;
    int canContinue;
    bool offered;
  } cases[] = {
      {true, 20, 2, true},  {true, 25, 0, true},   {true, 19, 2, false},
      {true, 20, 3, false}, {false, 20, 2, false},  // no rewarded video to offer
  };
  makeScene({stage(99, 99, "1,9")});
  rules->init();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "ad " << c.ad << " combo " << c.combo << " taken " << c.canContinue);
    rules->adAvailable = c.ad;
    state->CanContinueNum = c.canContinue;
    state->LastContinueNum = 0;
    rules->ContinuouNum = c.combo;
    Events::GameEvents::DispatchEvent(Events::MissEvent());
    EXPECT_EQ(rules->ContinuouNum, 0);
    EXPECT_EQ(ui->GetContinue->activeSelf(), c.offered);
    EXPECT_EQ(state->LastContinueNum, c.offered ? c.combo : 0);
    for (int shot = 1; shot <= 3; ++shot) {
      rules->Shoot();
      EXPECT_EQ(ui->GetContinue->activeSelf(), c.offered) << "shot " << shot;
    }
    rules->Shoot();
    EXPECT_FALSE(ui->GetContinue->activeSelf());
    EXPECT_EQ(state->keepContinueNum, 0);
  }

  // Taking the offer gives the lost combo back.
  rules->adAvailable = true;
  state->CanContinueNum = 0;
  rules->ContinuouNum = 21;
  Events::GameEvents::DispatchEvent(Events::MissEvent());
  rules->ReportContinue();
  EXPECT_EQ(rules->ContinuouNum, 21);
}

TEST_F(Rules, TheBulletsOfferNeedsARewardedVideoAndFewBulletsLeft) {
  makeScene({stage(2, 2)});
  rules->init();
  ASSERT_EQ(rules->BullNum, 4);
  rules->Shoot();  // 3 left, but no video on Linux
  EXPECT_FALSE(ui->Getammo->activeSelf());
  rules->adAvailable = true;
  rules->Shoot();  // 2 left
  EXPECT_TRUE(ui->Getammo->activeSelf());
  ui->Getammo->setActive(false);
  state->getBullTimes = state->canGetBullTime;
  rules->Shoot();  // 1 left, but every refill is used up
  EXPECT_FALSE(ui->Getammo->activeSelf());
}

TEST_F(Rules, TheSnapshotIsWrittenEvery200FramesOnlyWhilePlaying) {
  makeScene({stage(5, 5)});
  state->Secord = 77;
  store_.deleteAll();
  int ticks = 0;
  while (!store_.hasKey(PlayerSaver::CANLOADGAME) && ticks < 400) {
    engine_.tick();
    ++ticks;
  }
  ASSERT_TRUE(store_.hasKey(PlayerSaver::CANLOADGAME));
  EXPECT_LE(ticks, 200);
  EXPECT_EQ(store_.getInt(PlayerSaver::LASTSCORD, -1), 77);

  store_.deleteAll();
  engine_.runTicks(199);
  EXPECT_FALSE(store_.hasKey(PlayerSaver::CANLOADGAME));
  engine_.tick();
  EXPECT_EQ(store_.getInt(PlayerSaver::CANLOADGAME, -1), 1);

  // Between levels nothing is saved.
  store_.deleteAll();
  rules->isGameing = false;
  engine_.runTicks(400);
  EXPECT_TRUE(store_.snapshot().empty());
  rules->isGameing = true;
  engine_.runTicks(200);
  EXPECT_TRUE(store_.hasKey(PlayerSaver::CANLOADGAME));
}

TEST(RowIndex, PlayPastTheLastRowGoesRoundTheLastRows) {
  struct Case {
    int index;
    std::size_t rows;
    std::size_t row;
  } cases[] = {
      {0, 25, 0},  {24, 25, 24}, {25, 25, 5}, {26, 25, 6}, {44, 25, 24},
      {45, 25, 5}, {-1, 25, 0},  {3, 3, 0},   {4, 3, 1},   {1000, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TableCells::RowIndex(c.index, c.rows), c.row) << c.index << " of " << c.rows;
  }
  EXPECT_THROW(TableCells::RowIndex(0, 0), eng::ContentError);
}

TEST_F(Rules, PlayPastTheLastRowStartsTheLoopedRow) {
  std::vector<DataClass::Stagetable> rows;
  for (int i = 0; i < 25; ++i) rows.push_back(stage(100 + i, 100 + i));
  // Level index 25 is one past the last row and reads row 5. The game continues at 24, and
  // its next-level screen leads on to 25.
  makeScene(std::move(rows), {}, 24, 0);
  eng::LogCapture log;
  rules->NextLevel();
  ASSERT_EQ(state->Level, 25);
  ASSERT_EQ(rules->BullNum, 105 + 2);
  EXPECT_EQ(rules->BottleNum, 3);
  breakTargets(3);
  // The next-level screen announces row 6, the row of level index 26.
  EXPECT_EQ(ui->nextLevelBullets, 106);
  engine_.tick();
  rules->NextLevel();
  EXPECT_EQ(state->Level, 26);
  EXPECT_EQ(rules->BullNum, 107 + 106 + 2);
  EXPECT_EQ(rules->BottleNum, 3);
  EXPECT_TRUE(rules->isGameing);
  for (const auto& line : log.lines()) ADD_FAILURE() << line.text;
}

TEST_F(Rules, AContentErrorStopsTheLevelSetUpWithALoggedError) {
  makeScene({stage(5, 5), stage(5, 5, "1;3")});
  rules->init();
  breakTargets(3);
  engine_.tick();
  eng::LogCapture log;
  rulestest::EventCounter started(Events::GameStartEvent::TYPE);
  rules->NextLevel();
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "GameRule.NextLevel"));
  EXPECT_FALSE(rules->isGameing);
  EXPECT_EQ(started.count, 0);

  // An empty table is reported the same way.
  log.clear();
  rules->date.stagetables.clear();
  rules->init();
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "no rows"));
}

// The double-gun level counts below 0 by design and asks on every hit: the warning comes once a
// level, so a count below 0 in another level still stands out.
TEST_F(Rules, ANegativeTargetCountIsReportedOnceALevelAndKeepsTheLevelGoing) {
  makeScene({stage(5, 5)});
  rules->init();
  rules->BottleNum = -1;
  eng::LogCapture log;
  EXPECT_FALSE(rules->IsBottleEmpty());
  EXPECT_TRUE(log.contains("error happen, there is already no targets"));
  EXPECT_FALSE(rules->CheckIsGameOver());
  EXPECT_FALSE(rules->IsBottleEmpty());
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);

  log.clear();
  rules->init();
  rules->BottleNum = -1;
  EXPECT_FALSE(rules->IsBottleEmpty());
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
}

TEST_F(Rules, StartsWithoutAPlayerController) {
  makeScene({stage(5, 5)});
  EXPECT_TRUE(rules->control.isNull());
  EXPECT_EQ(ui->secordShown, "0");
  EXPECT_EQ(rules->date.stagetables.size(), 1u) << "the rules take the state's tables";
  rules->init();
  EXPECT_EQ(rules->BullNum, 7);
}

}  // namespace
