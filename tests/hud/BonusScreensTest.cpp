// The special levels' screens: the intro and the kind's screen, the happy countdown, the timer,
// and the result screen with its count-up, Continue and the way back to the next level.
#include <gtest/gtest.h>

#include <string>

#include "HudFixture.h"
#include "game/wheel/Roulette.h"

namespace hudtest {
namespace {

using SpecialScreens = HudFixture;

TEST_F(SpecialScreens, TheIntroLeadsToTheKindsScreen) {
  open();
  play();
  struct Kind {
    int type;
    const char* flag;
    const char* state;
  };
  for (const Kind k : {Kind{0, "IsHapply", "HappyLevel"}, Kind{1, "isCrazy", "CrazyLevel"},
                       Kind{2, "isDoubleGun", "DoubleGunLevel"}}) {
    ui->ShowSpecialAnim(k.type);
    engine_.tick();
    EXPECT_EQ(animator().currentStateName(), "SpecialIntro") << k.type;
    EXPECT_TRUE(shown(engine_.find("SpecialIntroPanel"))) << k.type;
    rules->isGameing = false;
    wait(2.3f);
    EXPECT_TRUE(animator().getBool(k.flag)) << k.type;
    EXPECT_EQ(animator().currentStateName(), k.state) << k.type;
    EXPECT_FALSE(shown(engine_.find("MainLeveUi"))) << "the play HUD makes way";
    EXPECT_TRUE(rules->isGameing) << k.type;
    // Leave the kind's screen for the next kind.
    animator().setBool(k.flag, false);
    animator().setBool("IsSpecial", false);
    engine_.tick();
    engine_.tick();
  }
}

TEST_F(SpecialScreens, TheHappyCountdownShowsThreeToZeroAndStartsTheLevelOnTheFourthCall) {
  open();
  play();
  rules->isSpaiclLevel = true;
  ui->ShowSpecialAnim(0);
  Roulette* wheel = rules->roulette.get();
  ASSERT_NE(wheel, nullptr);
  for (const char* shownNumber : {"3", "2", "1"}) {
    ui->ChangeTime();
    EXPECT_EQ(ui->HapplyTime->text, shownNumber);
    EXPECT_FALSE(wheel->HappyLevel) << "the level waits for the countdown";
  }
  ui->ChangeTime();
  EXPECT_EQ(ui->HapplyTime->text, "0");
  EXPECT_TRUE(wheel->HappyLevel) << "the fourth call starts the happy level";
  EXPECT_EQ(wheel->bottleNum, 1) << "with its first thrown bottle";
  const int level = state->Level;
  ui->ChangeTime();
  EXPECT_EQ(wheel->bottleNum, 1) << "a late call starts nothing more";
  EXPECT_EQ(state->Level, level);
}

TEST_F(SpecialScreens, EachKindsTimerStartsAtItsOwnLengthAndFillsItsOwnBar) {
  open();
  play();
  struct Kind {
    int type;
    const char* first;
    float steps;
    eng::Image* bar;
  };
  for (const Kind k :
       {Kind{0, "4", 300.0f, ui->HappySlider.get()}, Kind{1, "21", 2000.0f, ui->CrazySlider.get()},
        Kind{2, "16", 1500.0f, ui->DoubleGunSlider.get()}}) {
    ASSERT_NE(k.bar, nullptr);
    ui->ShowSpecialAnim(k.type);
    eng::GameObject& group = ui->HappySlider->transform().parent()->gameObject();
    EXPECT_FALSE(group.activeSelf()) << "the intro hides the timer group";
    ui->StartTime();
    EXPECT_TRUE(group.activeSelf());
    for (const auto& number : {ui->HapplyStopTime, ui->CrazyStopTime, ui->DoubleGunStopTime}) {
      EXPECT_EQ(number->text, k.first) << k.type;
    }
    EXPECT_FLOAT_EQ(k.bar->fillAmount, 1.0f) << k.type;
    EXPECT_FLOAT_EQ(ui->lastTime(), k.steps) << k.type;
    wait(0.5f);
    EXPECT_LT(ui->lastTime(), k.steps) << k.type;
    EXPECT_FLOAT_EQ(k.bar->fillAmount, ui->lastTime() / k.steps) << k.type;
    engine_.stopRoutine(ui, "StartBowiTime");
  }
}

TEST_F(SpecialScreens, TheHappyResultCountsUpItsTotalAndContinueAddsItToTheRun) {
  open();
  play();
  state->Level = 4;
  state->Secord = 1000;
  rules->isSpaiclLevel = true;
  ui->ShowSpecialAnim(0);
  rules->SpecialBottleNum = 30;
  rules->SpecialBowiNum = 2;
  rules->BeforeBowiNum = 50;
  rules->MissBottleNum = 1;
  ui->ShowScoreAnim();
  EXPECT_EQ(ui->SpecialTimeScord->text, "Scord:");
  EXPECT_EQ(ui->SpecialBottleSecord->text, "600");
  EXPECT_EQ(ui->SpecialBullSecord->text, "100");
  EXPECT_EQ(ui->SpecialBowiSecord->text, "20");
  EXPECT_EQ(rules->SpecialScord, 720);
  EXPECT_FALSE(rules->isGameing);
  engine_.tick();
  EXPECT_TRUE(shown(engine_.find("SpecialScorePanel")));
  EXPECT_EQ(ui->SpecialSecord->text, "0") << "below 800 the count-up shows 0";
  wait(1.0f);
  EXPECT_EQ(ui->SpecialSecord->text, "0");
  wait(1.0f);
  EXPECT_EQ(ui->SpecialSecord->text, "720");

  // The timer's own call after the end check's: scored once.
  ui->ShowScoreAnim();
  EXPECT_EQ(rules->SpecialScord, 720);

  ASSERT_TRUE(press("Continue"));
  EXPECT_EQ(state->Secord, 1720);
  EXPECT_EQ(ui->secordShown, "1720");
  ui->Continue();
  EXPECT_EQ(state->Secord, 1720) << "the control and the animation's end add it once";
  wait(0.7f);
  EXPECT_FALSE(rules->isSpaiclLevel);
  EXPECT_FALSE(animator().getBool("IsSpecial"));
  EXPECT_TRUE(animator().getBool("Nextlevel"));
  EXPECT_EQ(ui->NextLevelText->text, "Level 6") << "the special level sat between 5 and 6";
  EXPECT_TRUE(shown(engine_.find("MainLeveUi")));
  EXPECT_FALSE(shown(engine_.find("SpecialScorePanel")));
}

TEST_F(SpecialScreens, TheDoubleGunResultKeepsItsTotalForTheRun) {
  open();
  play();
  state->Secord = 10;
  rules->isSpaiclLevel = true;
  ui->ShowSpecialAnim(2);
  rules->SpecialScord = 120;
  rules->SpecialBottleNum = 4;
  rules->SpecialTagScord = 50;
  ui->ShowScoreAnim();
  EXPECT_EQ(ui->SpecialTimeScord->text, "Premiums:");
  EXPECT_EQ(ui->SpecialBottleSecord->text, "50");
  EXPECT_EQ(ui->SpecialBullSecord->text, "120");
  EXPECT_EQ(ui->SpecialBowiSecord->text, "120");
  EXPECT_EQ(rules->SpecialScord, 290);
  EXPECT_FALSE(shown(ui->LeftButton)) << "the fire buttons go with play";
  // The result's own animation ends in Continue when nobody presses it.
  wait(5.0f);
  EXPECT_EQ(state->Secord, 300);
  EXPECT_FALSE(rules->isSpaiclLevel);
}

}  // namespace
}  // namespace hudtest
