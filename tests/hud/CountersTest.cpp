// The always-visible counters, the low-bullet pulse, the miss icons, the settings toggles and
// the HUD's start-up, on the real canvas.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameOption.h"
#include "game/core/PlayerSaver.h"
#include "game/services/GameSound.h"

namespace hudtest {
namespace {

using Hud = HudFixture;

TEST_F(Hud, StartUpShowsTheBestScoreOnItsOwnLineAndTheToggles) {
  open();
  EXPECT_EQ(text(ui->BestScordText), "Best Score:\n0");
  // No saved flags: both toggles read on.
  EXPECT_EQ(ui->soundImage->sprite, ui->soundOpen);
  EXPECT_EQ(ui->BGMImage->sprite, ui->BGMOpen);
  EXPECT_EQ(ui->gameRule.get(), rules);
  EXPECT_EQ(animator().currentStateName(), "GameOne");
  // Every link of the data model that the canvas provides resolved to a widget.
  for (const eng::Ref<eng::Text>* t :
       {&ui->LevelText, &ui->SecordText, &ui->BullNum, &ui->ContinuouNum, &ui->ContinuousNum,
        &ui->ContinuousText, &ui->BatterText, &ui->NextLevelText, &ui->AddButtleText,
        &ui->GameoverText, &ui->gameoverScordText, &ui->gameoverHightText, &ui->Input,
        &ui->HapplyGunNum, &ui->CrazyGunNum, &ui->DoubleGunScord, &ui->lifeText}) {
    EXPECT_TRUE(*t);
  }
}

TEST_F(Hud, StartUpShowsSavedOffTogglesAndTheSavedBest) {
  store_.setInt(PlayerSaver::SOUND, 0);
  store_.setInt(PlayerSaver::MUSIC, 0);
  store_.setInt(PlayerSaver::BESTSCORD, 321);
  GameOption::Publish();  // the saved toggles, as the app hands them over at start-up
  open();
  EXPECT_EQ(ui->soundImage->sprite, ui->soundClose);
  EXPECT_EQ(ui->BGMImage->sprite, ui->BGMClose);
  EXPECT_EQ(text(ui->BestScordText), "Best Score:\n321");
}

TEST_F(Hud, BulletCounterShowsInfinityLargeAndCountsSmall) {
  open();
  struct Case {
    int bull;
    const char* shows;
    int size;
  } cases[] = {{-1, "\u221E", 90}, {-7, "\u221E", 90}, {0, "x 0", 40}, {12, "x 12", 40}};
  for (const Case& c : cases) {
    ui->SetBullText(c.bull);
    EXPECT_EQ(ui->BullNum->text, c.shows) << c.bull;
    EXPECT_EQ(ui->BullNum->fontSize, c.size) << c.bull;
  }
}

TEST_F(Hud, ASecondPulseCutsTheFirstShortAndEndsWhiteAtScaleOne) {
  open();
  eng::Transform& group = ui->leftBull->transform();
  eng::Text& count = *ui->BullNum;

  ui->BullAnim();
  EXPECT_EQ(count.color, (eng::Color{1, 0, 0, 1}));
  wait(0.1f);
  EXPECT_GT(group.localScale().x, 1.0f);
  ui->BullAnim();
  EXPECT_FLOAT_EQ(group.localScale().x, 1.0f);
  // Well past where the first pulse would have turned the count white again.
  wait(0.35f);
  EXPECT_EQ(count.color, (eng::Color{1, 0, 0, 1}));
  wait(0.1f);
  EXPECT_EQ(count.color, eng::Color::white());
  EXPECT_FLOAT_EQ(group.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(group.localScale().y, 1.0f);
  EXPECT_FALSE(eng::tween::isTweening(&group));
}

TEST_F(Hud, AMissIconTurnsSpentAndBlinksThreeTimesOthersAreIgnored) {
  open();
  eng::Image* icons[] = {ui->MissOne.get(), ui->MissTwo.get(), ui->MissThree.get()};
  for (int item : {0, 4, -1}) {
    ui->HappyLevelMissBottle(item);
    for (eng::Image* icon : icons) {
      EXPECT_EQ(icon->sprite, "Sprites/Happy/fun_icon_miss01") << item;
      EXPECT_FALSE(eng::tween::isTweening(static_cast<const eng::Graphic*>(icon))) << item;
    }
  }
  ui->HappyLevelMissBottle(2);
  EXPECT_EQ(icons[1]->sprite, "Sprites/Happy/fun_icon_miss02");
  EXPECT_EQ(icons[0]->sprite, "Sprites/Happy/fun_icon_miss01");
  wait(0.1f);
  EXPECT_LT(icons[1]->alpha(), 0.2f);
  wait(0.2f);
  EXPECT_LT(icons[1]->alpha(), 0.2f) << "three blinks, the second one down at 0.3 s";
  wait(0.35f);
  EXPECT_FLOAT_EQ(icons[1]->alpha(), 1.0f);

  // A special level's announcement puts every icon back.
  ui->ShowSpecialAnim(0);
  EXPECT_EQ(icons[1]->sprite, "Sprites/Happy/fun_icon_miss01");
}

TEST_F(Hud, LifeTextEmptiesOnlyAtZeroAndTheBarFollowsTheLife) {
  open();
  ui->lifeText->text = "3/4";
  ui->SetHitLife(0.5f, {1, 2, 0});
  EXPECT_EQ(ui->lifeText->text, "3/4");
  ui->SetHitLife(0.0f, {});
  EXPECT_EQ(ui->lifeText->text, "");

  ui->ChangeLifeSilder(3.0f, 4.0f);
  EXPECT_FLOAT_EQ(ui->DoubleGunLifeSlider->fillAmount, 0.75f);
  ui->ChangeLifeSilder(1.0f, 0.0f);
  EXPECT_FLOAT_EQ(ui->DoubleGunLifeSlider->fillAmount, 0.0f);
}

TEST_F(Hud, HappyBulletsShowOnlyWhileTheLastSpecialKindIsHappy) {
  open();
  ui->SetSpecialBullNum(120);
  EXPECT_EQ(ui->HapplyGunNum->text, "x 120");
  ui->ShowSpecialAnim(1);
  ui->SetSpecialBullNum(7);
  EXPECT_EQ(ui->HapplyGunNum->text, "x 120");
}

TEST_F(Hud, PropCountersShowTheStockOrTheOffer) {
  open();
  play();
  store_.setInt(PlayerSaver::BOOMNUM, 3);
  ui->SetBoomNum();
  EXPECT_EQ(ui->BoomNum->text, "x3");
  EXPECT_EQ(ui->BoomNum->color, *eng::Color::parseHtml("#323232"));
  EXPECT_FALSE(shown(ui->adBoom));

  store_.setInt(PlayerSaver::LASERNUM, -4);
  ui->SetLaserNum();
  EXPECT_EQ(ui->LaserNum->text, "x0");
  EXPECT_EQ(store_.getInt(PlayerSaver::LASERNUM, -99), 0);

  // An empty stock with the offer counter low and the bridge there: the offer.
  store_.setInt(PlayerSaver::INFINTEBULLNUM, 0);
  state->CanGetInfiniteBullNum = 1;
  ui->SetInfiniteBullNum();
  EXPECT_EQ(ui->BullInfiniteNum->text, "+");
  EXPECT_EQ(ui->BullInfiniteNum->color, *eng::Color::parseHtml("#B32710"));
  EXPECT_TRUE(shown(ui->adBull));
}

TEST_F(Hud, TogglesFlipTheSoundAndTheMusicAndSaveThem) {
  open();
  GameSound* sound = GameSound::Instance.get();
  ASSERT_NE(sound, nullptr);
  play();
  ASSERT_TRUE(press("ShowSetting"));
  EXPECT_TRUE(shown(ui->SettingPop));

  ASSERT_TRUE(press("ChangeSound"));
  EXPECT_FALSE(sound->canPlayOnShot);
  EXPECT_EQ(ui->soundImage->sprite, ui->soundClose);
  EXPECT_EQ(store_.getInt(PlayerSaver::SOUND, -1), 0);
  ASSERT_TRUE(press("ChangeSound"));
  EXPECT_TRUE(sound->canPlayOnShot);
  EXPECT_EQ(ui->soundImage->sprite, ui->soundOpen);
  EXPECT_EQ(store_.getInt(PlayerSaver::SOUND, -1), 1);

  ASSERT_TRUE(press("ChangeBGMSound"));
  EXPECT_FALSE(sound->canPlayBackGround);
  EXPECT_EQ(ui->BGMImage->sprite, ui->BGMClose);
  EXPECT_EQ(store_.getInt(PlayerSaver::MUSIC, -1), 0);
  ASSERT_TRUE(press("ChangeBGMSound"));
  EXPECT_TRUE(sound->canPlayBackGround);
  EXPECT_EQ(ui->BGMImage->sprite, ui->BGMOpen);

  ASSERT_TRUE(press("MissSetting"));
  EXPECT_FALSE(shown(ui->SettingPop));
}

TEST_F(Hud, TheLevelJumpAnnouncesTheTypedLevelAndIgnoresText) {
  open();
  state->Level = 2;  // level 3 is being played
  ui->Input->text = "abc";
  eng::LogCapture log;
  ui->ChangeLevel();
  EXPECT_EQ(state->Level, 2);
  EXPECT_FALSE(animator().getBool("Nextlevel"));
  EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "\"abc\" is not a level number"));

  ui->Input->text = " 12 ";
  ui->ChangeLevel();
  EXPECT_EQ(ui->NextLevelText->text, "Level 12");
  EXPECT_TRUE(animator().getBool("Nextlevel"));
  engine_.tick();
  ASSERT_TRUE(press("NextLevel"));
  EXPECT_EQ(state->Level, 11);
  EXPECT_EQ(ui->LevelText->text, "Level 12");
}

}  // namespace
}  // namespace hudtest
