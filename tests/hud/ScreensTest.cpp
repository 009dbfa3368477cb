// The screens between levels: the first-level intro, the next-level screen, the game-over
// screen with its one relive, and the ways back to the menu.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <vector>

#include "HudFixture.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerSaver.h"
#include "game/core/events/GameStartEvent.h"
#include "tests/support/EventCounter.h"

namespace hudtest {
namespace {

using Screens = HudFixture;
using testsupport::EventCounter;

TEST_F(Screens, TheFirstLevelIntroStartsTheLevelOnceWhenItEnds) {
  open();
  EventCounter starts(Events::GameStartEvent::TYPE);
  EXPECT_TRUE(shown(engine_.find("GameOnePanel")));
  EXPECT_FALSE(shown(engine_.find("MainLeveUi")));
  wait(2.6f);
  EXPECT_FALSE(animator().getBool("GameOne"));
  EXPECT_EQ(animator().currentStateName(), "Idle");
  EXPECT_EQ(starts.count, 1);
  EXPECT_TRUE(shown(engine_.find("MainLeveUi")));
  EXPECT_EQ(engine_.find("GameOnePanel"), nullptr);
  const int bullets = rules->BullNum;
  EXPECT_GT(bullets, 0);
  EXPECT_EQ(ui->BullNum->text, "x " + std::to_string(bullets));

  // A late press of the screen's control starts nothing more.
  ui->GameStart();
  EXPECT_EQ(starts.count, 1);
  EXPECT_EQ(rules->BullNum, bullets);
}

TEST_F(Screens, TheStartControlSkipsTheIntro) {
  open();
  EventCounter starts(Events::GameStartEvent::TYPE);
  ASSERT_TRUE(press("GameStart"));
  engine_.tick();
  EXPECT_EQ(starts.count, 1);
  EXPECT_EQ(engine_.find("GameStart"), nullptr);
  wait(3.0f);
  EXPECT_EQ(starts.count, 1);
}

TEST_F(Screens, TheNextLevelScreenNamesTheComingLevelAndItsBonus) {
  open();
  state->Level = 2;
  state->bonusBull = 2;
  ui->NextLevelAnim(5);
  EXPECT_EQ(ui->NextLevelText->text, "Level 4");
  EXPECT_EQ(ui->AddButtleText->text, "+ 5 (+ 2)") << "the row's five and the bonus two";
  EXPECT_TRUE(ui->AddButtleText->gameObject().activeSelf());
  eng::Transform* icon = ui->NextLevelText->transform().find("Image");
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->gameObject().activeSelf());
  EXPECT_EQ(ui->NextLevelText->transform().localPosition(), glm::vec3(0, 36, 0));
  EXPECT_EQ(ui->BestScordText->text, "Best Score:\n0");
  engine_.tick();
  EXPECT_EQ(animator().currentStateName(), "NextLevel");
  EXPECT_TRUE(shown(engine_.find("NextLevelPanel")));

  ui->NextLevelAnim(0);
  EXPECT_FALSE(ui->AddButtleText->gameObject().activeSelf());
  EXPECT_FALSE(icon->gameObject().activeSelf());
  EXPECT_EQ(ui->NextLevelText->transform().localPosition(), glm::vec3(0, 0, 0));
}

TEST_F(Screens, NextStartsTheAnnouncedLevelOnce) {
  open();
  ui->GameStart();
  engine_.tick();
  // Level index 2 won: the screen announces level 4 and starts it.
  state->Level = 2;
  ui->NextLevelAnim(10);
  engine_.tick();
  ASSERT_TRUE(press("NextLevel"));
  EXPECT_EQ(state->Level, 3);
  EXPECT_EQ(ui->LevelText->text, "Level 4");
  EXPECT_FALSE(animator().getBool("Nextlevel"));
  ui->NextLevel();  // the screen's own end, or a second press
  EXPECT_EQ(state->Level, 3);
  engine_.tick();
  EXPECT_EQ(engine_.find("NextLevelPanel"), nullptr);

  // Left alone, the screen starts the level when its animation ends.
  ui->NextLevelAnim(10);
  wait(3.1f);
  EXPECT_EQ(state->Level, 4);
  EXPECT_EQ(ui->LevelText->text, "Level 5");
}

// The winning shot can also be the first hit of a combo: the small combo count must not cut
// into the next-level screen, which then starts its level on time.
TEST_F(Screens, AComboStartedByTheWinningShotLeavesTheNextLevelScreenAlone) {
  open();
  ui->GameStart();
  engine_.tick();
  state->Level = 2;
  ui->NextLevelAnim(10);
  ui->SetContinuouNum(1);
  for (int i = 0; i < 120; ++i) {
    engine_.tick();
    ASSERT_EQ(animator().currentStateName(), "NextLevel") << "tick " << i;
  }
  wait(2.05f);
  EXPECT_EQ(state->Level, 3) << "the screen's own end starts the level after 3 s";
  // The screen dropped the count's pop: it does not turn up late over the new level.
  for (int i = 0; i < 10; ++i) {
    engine_.tick();
    EXPECT_NE(animator().currentStateName(), "Continuou") << "tick " << i;
  }
}

TEST_F(Screens, ReliveIsOfferedOnceARunAndGivesTwelveBullets) {
  open();
  ui->GameStart();
  engine_.tick();
  state->Secord = 42;
  rules->BullNum = 0;
  rules->isGameing = false;
  rules->isGameOver = true;

  ui->ShowGameOverUI();
  EXPECT_TRUE(shown(ui->GameOver));
  EXPECT_TRUE(shown(ui->KeepLifeButton));
  EXPECT_FALSE(shown(ui->GameOverButton));
  EXPECT_FALSE(shown(ui->SkipButton));
  EXPECT_EQ(ui->GameoverText->text, "OUT OF BULLETS!") << "the scene text stays";
  EXPECT_FALSE(state->canRelive);
  EXPECT_EQ(store_.getInt(PlayerSaver::CANRELIVE, -1), 0);
  EXPECT_EQ(store_.getInt(PlayerSaver::CANLOADGAME, -1), 0);
  EXPECT_EQ(store_.getInt(PlayerSaver::BESTSCORD, -1), 42);
  EXPECT_EQ(ui->gameoverHightText->text, "Best Score:42");
  EXPECT_EQ(ui->gameoverScordText->text, "42");

  // The decline fades in for two seconds before it can be touched.
  eng::Graphic* decline = ui->NoThanks->gameObject().getComponent<eng::Image>();
  wait(1.0f);
  EXPECT_GT(decline->alpha(), 0.2f);
  EXPECT_LT(decline->alpha(), 0.9f);
  EXPECT_FALSE(shown(ui->SkipButton));
  wait(1.05f);
  EXPECT_FLOAT_EQ(decline->alpha(), 1.0f);
  EXPECT_TRUE(shown(ui->SkipButton));

  EventCounter starts(Events::GameStartEvent::TYPE);
  ASSERT_TRUE(press("KeepLife"));
  EXPECT_EQ(rules->BullNum, 12);
  EXPECT_EQ(ui->BullNum->text, "x 12");
  EXPECT_TRUE(rules->isGameing);
  EXPECT_FALSE(rules->isGameOver);
  EXPECT_FALSE(shown(ui->GameOver));
  EXPECT_EQ(starts.count, 1);
  ui->KeepLife();  // nothing to take once play goes on
  EXPECT_EQ(rules->BullNum, 12);

  // The second game over of the run offers nothing; a score equal to the best stays as it is.
  rules->BullNum = 0;
  state->Secord = 42;
  ui->ShowGameOverUI();
  EXPECT_EQ(ui->GameoverText->text, "GAME OVER");
  EXPECT_FALSE(shown(ui->KeepLifeButton));
  EXPECT_FALSE(shown(ui->SkipButton));
  EXPECT_TRUE(shown(ui->GameOverButton));
  EXPECT_FALSE(shown(ui->NoThanks)) << "no decline where nothing is offered";
  EXPECT_EQ(store_.getInt(PlayerSaver::BESTSCORD, -1), 42);

  ASSERT_TRUE(press("BackToMain"));
  EXPECT_EQ(state->Secord, 0) << "the run is over";
  engine_.tick();
  EXPECT_EQ(engine_.sceneName(), "Main");
}

TEST_F(Screens, WithoutARewardedOfferTheGameOverScreenOffersNoRelive) {
  open();
  engine_.destroyImmediate(engine_.find("GameCallAndroid"));
  ui->ShowGameOverUI();
  EXPECT_EQ(ui->GameoverText->text, "GAME OVER");
  EXPECT_FALSE(shown(ui->KeepLifeButton));
  EXPECT_FALSE(shown(ui->NoThanks));
  EXPECT_TRUE(state->canRelive) << "kept for a later game over";
}

TEST_F(Screens, HomeKeepsTheRunButLeavesTheLevel) {
  open();
  ui->GameStart();
  engine_.tick();
  state->Level = 3;
  state->Secord = 0;
  store_.setInt(PlayerSaver::CANLOADGAME, 1);
  EventCounter starts(Events::GameStartEvent::TYPE);
  ASSERT_TRUE(press("ShowSetting"));
  ASSERT_TRUE(press("ReturnMain"));
  EXPECT_EQ(starts.count, 1);
  EXPECT_EQ(state->Level, 0);
  EXPECT_EQ(store_.getInt(PlayerSaver::CANLOADGAME, -1), 0) << "nothing scored, nothing to resume";
  engine_.tick();
  EXPECT_EQ(engine_.sceneName(), "Main");
}

// What the HUD draws over the game: the intro and the next-level screen veil the playfield,
// the game-over panel covers it. Set HUD_SHOTS to a folder to keep the frames.
TEST_F(Screens, ScreensDrawOverThePlayfield) {
  open();
  auto* render = engine_.system<eng::RenderSystem>();
  const char* keep = std::getenv("HUD_SHOTS");
  const auto frame = [&](const char* name) {
    render->draw();
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(render->readPixels(px, w, h));
    if (keep) render->saveFrame(std::filesystem::path(keep) / (std::string(name) + ".png"));
    // Mean brightness of the band between the wheel and the gun.
    double sum = 0;
    int n = 0;
    for (int y = h * 55 / 100; y < h * 70 / 100; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = px[static_cast<std::size_t>(y) * w + x];
        sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        ++n;
      }
    }
    return sum / n;
  };
  const double intro = frame("intro");
  wait(2.6f);
  const double play = frame("play");
  EXPECT_GT(play, intro);

  // Kept for looking at (with HUD_SHOTS): the combo pops over the wheel, outside the band.
  ui->SetContinuouNum(23);
  wait(0.1f);
  frame("combo");
  state->Level = 2;
  ui->NextLevelAnim(12);
  wait(0.8f);
  const double next = frame("next_level");
  EXPECT_LT(next, play * 0.6);

  ui->NextLevel();
  engine_.tick();
  state->Secord = 1234;
  ui->ShowGameOverUI();
  wait(2.1f);
  const double over = frame("game_over");
  EXPECT_GT(over, play * 1.2) << "the light panel covers the dark playfield";
  ASSERT_TRUE(press("KeepLife"));
  ASSERT_TRUE(press("ShowSetting"));
  engine_.tick();
  EXPECT_GT(frame("settings"), play * 1.05) << "the settings panel covers the playfield";
}

}  // namespace
}  // namespace hudtest
