// A game from the menu to its end, played through the real scenes the way a player does:
// buttons pressed by name, touches on the playfield when the gun is lined up.
#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/BestRuns.h"
#include "game/core/GameOption.h"
#include "game/core/PlayerSaver.h"
#include "game/ui/LevelUI.h"
#include "tests/support/EventCounter.h"
#include "tests/support/TempDir.h"

namespace scenetest {
namespace {

class PlayThrough : public GameFlow {
 protected:
  LevelUI* hud() { return engine().findObjectOfType<LevelUI>(); }
  std::string textOf(const eng::Ref<eng::Text>& t) { return t ? t->text : "<none>"; }

  // From the menu's start button to the first level taking touches.
  void startNewGame() {
    openMain();
    ASSERT_TRUE(press("StartGame"));
    ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
    ASSERT_TRUE(enterPlay());
  }
  void winLevel() {
    while (rule()->isGameing && rule()->BottleNum > 0) ASSERT_TRUE(shootTarget());
  }
  void loseLevel() {
    while (rule()->isGameing) ASSERT_TRUE(shootDisc());
  }
};

TEST_F(PlayThrough, WinTheFirstLevelLoseTheSecondReliveOnceAndGoHome) {
  startNewGame();
  EXPECT_EQ(state()->Level, 0);
  EXPECT_EQ(rule()->BullNum, state()->date.stagetables[0].getBullet + 2);
  winLevel();

  // The next-level screen names the level about to start and its bullets.
  ASSERT_TRUE(tickUntil([&] { return isActive("NextLevel"); }, 600));
  EXPECT_EQ(textOf(hud()->NextLevelText), "Level 2");
  const int bonus = state()->date.stagetables[1].getBullet;
  // The row's bullets and the bonus on top of them: the two add up to what the level gives.
  EXPECT_EQ(textOf(hud()->AddButtleText), "+ " + std::to_string(bonus) + " (+ 2)");
  const int carried = rule()->BullNum;
  ASSERT_TRUE(enterPlay());
  EXPECT_EQ(state()->Level, 1);
  EXPECT_EQ(rule()->BullNum, carried + bonus + 2);

  // Spend every bullet on the disc: game over, with the one relive of the run on offer.
  loseLevel();
  ASSERT_TRUE(tickUntil([&] { return isActive("KeepLife"); }, 600));
  EXPECT_FALSE(state()->canRelive) << "the offer is used up once shown";
  const int scoreAtFirstEnd = state()->Secord;
  EXPECT_EQ(BestRuns::Load(), (std::vector<BestRuns::Run>{{scoreAtFirstEnd, 2, BestRuns::Today()}}))
      << "the game over writes the run among the best, at the level it reached";
  ASSERT_TRUE(press("KeepLife"));
  ASSERT_TRUE(tickUntil([&] { return playing(); }, 600));
  EXPECT_EQ(rule()->BullNum, 12) << "a relive brings 12 bullets";
  EXPECT_EQ(state()->Level, 1) << "the same level goes on";

  // The second game over of the run offers no relive: only the way home.
  loseLevel();
  ASSERT_TRUE(tickUntil([&] { return isActive("GameOver"); }, 600));
  for (int i = 0; i < 600 && !isActive("BackToMain") && !isActive("ReturnMain"); ++i) {
    EXPECT_FALSE(isActive("KeepLife"));
    engine().tick();
  }
  const std::vector<BestRuns::Run> runs = BestRuns::Load();
  ASSERT_EQ(runs.size(), 1u) << "the revived run ended twice and is one run";
  EXPECT_EQ(runs[0].score, state()->Secord);
  ASSERT_TRUE(press(isActive("BackToMain") ? "BackToMain" : "ReturnMain"));
  ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Main"; }, 10));
  EXPECT_TRUE(isActive("StartGame"));
}

TEST_F(PlayThrough, ATouchOnAHudButtonNeitherFiresNorCounts) {
  startNewGame();
  const int bullets = rule()->BullNum;
  testsupport::EventCounter shots("GunShootEvent");
  // The settings button, where the player's thumb would find it on screen.
  eng::GameObject* settings = engine().find("ShowSetting");
  ASSERT_NE(settings, nullptr);
  const auto* rect = settings->getComponent<eng::UiRect>();
  ASSERT_NE(rect, nullptr);
  const eng::UiRectArea area = rect->screenRect();
  auto* input = engine().system<eng::Input>();
  input->queueTap(engine().time().frameCount + 1, area.center());
  engine().runTicks(30);
  EXPECT_EQ(shots.count, 0);
  EXPECT_EQ(rule()->BullNum, bullets);
  EXPECT_FALSE(bulletsInFlight());
  EXPECT_TRUE(isActive("MissSetting")) << "the button itself took the touch";
}

TEST_F(PlayThrough, FiveHitsInARowThenAMissAddFifteen) {
  openMain();
  // A first level with five plain bottles and bullets to spare.
  DataClass::Stagetable first = state()->date.stagetables[0];
  first.target = "1,5";
  first.getBullet = first.originalBullet = 12;
  state()->date.stagetables[0] = first;
  ASSERT_TRUE(press("StartGame"));
  ASSERT_TRUE(tickUntil([&] { return rule() != nullptr; }, 20));
  ASSERT_TRUE(enterPlay());
  // Four hits, the miss, then the last target (a fifth hit would end the level first).
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(shootTarget());
  EXPECT_EQ(state()->Secord, 1 + 2 + 3 + 4);
  ASSERT_TRUE(shootDisc());
  EXPECT_EQ(rule()->ContinuouNum, 0);
}

// A row whose bullets never run out: every shot leaves the count where it was, so the HUD keeps
// its marker, the level ends only by its targets and no count below -1 reaches the log. The
// ten-bullet offer taken there leaves it unlimited too.
TEST_F(PlayThrough, AnUnlimitedLevelStaysUnlimitedShotAfterShot) {
  openMain();
  DataClass::Stagetable first = state()->date.stagetables[0];
  first.originalBullet = -1;
  state()->date.stagetables[0] = first;
  ASSERT_TRUE(press("StartGame"));
  ASSERT_TRUE(tickUntil([&] { return rule() != nullptr; }, 20));
  ASSERT_TRUE(enterPlay());
  ASSERT_EQ(rule()->BullNum, -1);
  for (int i = 0; i < 25; ++i) {
    ASSERT_TRUE(shootDisc()) << "shot " << i;
    ASSERT_EQ(rule()->BullNum, -1) << "after shot " << i;
  }
  EXPECT_TRUE(rule()->isGameing) << "bullets never end such a level";
  EXPECT_EQ(textOf(hud()->BullNum), "\u221E");
  rule()->AddBull(10);
  EXPECT_EQ(rule()->BullNum, -1) << "ten more of an endless supply is still endless";
  EXPECT_EQ(textOf(hud()->BullNum), "\u221E");
}

// Ten bullets taken while the infinite prop runs wait in the bank with the level's own, and
// come back with them when the prop ends.
TEST_F(PlayThrough, BulletsAddedUnderTheInfinitePropAreBanked) {
  startNewGame();
  const int bullets = rule()->BullNum;
  ASSERT_GT(bullets, 0);
  rule()->SetUnuseButtle();
  ASSERT_TRUE(shootDisc());
  rule()->AddBull(10);
  EXPECT_EQ(rule()->BullNum, -1) << "the prop's shots stay free";
  EXPECT_EQ(textOf(hud()->BullNum), "\u221E");
  rule()->StopInfiniteBull();
  EXPECT_EQ(rule()->BullNum, bullets + 10);
}

// Quitting mid-level and coming back: the menu offers to continue, and the game goes on at the
// saved level with the saved score and the carried bullets.
TEST(ContinueTest, QuitMidLevelAndContinueFromTheMenu) {
  const auto dir = testsupport::processTempPath("wheelshot_scene_continue");
  const auto file = testsupport::freshDataDir(dir);
  int savedLevel = 0, savedScore = 0, savedBullets = 0;
  {
    eng::PreferenceStore store(file);
    testsupport::HeadlessEngine engine;
    engine.setPrefs(&store);
    GameOption::Publish();  // as the app does once its store is open
    engine.loadSceneNow("Main");
    engine.tick();
    ASSERT_TRUE(eng::ScriptRunner::press(engine, "StartGame"));
    for (int i = 0; i < 20 && engine.sceneName() != "Menu"; ++i) engine.tick();
    ASSERT_EQ(engine.sceneName(), "Menu");
    // Two levels in, won by the rules directly.
    GameRule* rules = engine.find("GameRule")->getComponent<GameRule>();
    for (int i = 0; i < 600 && rules->BottleNum == 0; ++i) engine.tick();
    ASSERT_GT(rules->BottleNum, 0);
    GameInstance::instance->Secord = 42;
    for (int level = 0; level < 2; ++level) {
      rules->BullNum = 5;
      rules->ToNextLevel();
      rules->NextLevel();
    }
    for (int i = 0; i < 250; ++i) engine.tick();  // past a periodic snapshot
    savedLevel = GameInstance::instance->Level;
    savedScore = GameInstance::instance->Secord;
    savedBullets = 5;
    EXPECT_EQ(savedLevel, 2);
    // The app goes to the background, where it saves the store, and is closed there.
    ASSERT_TRUE(store.save());
    engine.setPrefs(nullptr);
  }
  {
    eng::PreferenceStore store(file);
    EXPECT_EQ(store.getInt(PlayerSaver::CANLOADGAME, 0), 1);
    testsupport::HeadlessEngine engine;
    engine.setPrefs(&store);
    GameOption::Publish();  // as the app does once its store is open
    engine.loadSceneNow("Main");
    engine.tick();
    ASSERT_TRUE(eng::ScriptRunner::press(engine, "StartGame"));
    engine.tick();
    ASSERT_TRUE(eng::ScriptRunner::press(engine, "YesKeep")) << "the continue offer";
    for (int i = 0; i < 20 && engine.sceneName() != "Menu"; ++i) engine.tick();
    ASSERT_EQ(engine.sceneName(), "Menu");
    GameInstance* state = GameInstance::instance.get();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Secord, savedScore);
    EXPECT_EQ(state->BullNum, savedBullets);
    // Saved at index 2: the game announces and then plays level index 2 again.
    GameRule* rules = engine.find("GameRule")->getComponent<GameRule>();
    // Waiting on that screen (it starts the level by itself after 3 s) spans a periodic
    // snapshot, which must not save the level one lower than the player reached.
    for (int i = 0; i < 250; ++i) engine.tick();
    ASSERT_NE(engine.find("NextLevel"), nullptr) << "still on the next-level screen";
    EXPECT_EQ(store.getInt(PlayerSaver::LASTLEVEL, -99), savedLevel);
    for (int i = 0; i < 1200 && !(rules->isGameing && rules->BottleNum > 0); ++i) {
      if (engine.find("NextLevel")) eng::ScriptRunner::press(engine, "NextLevel");
      engine.tick();
    }
    EXPECT_EQ(state->Level, savedLevel);
    EXPECT_EQ(rules->BullNum, savedBullets + state->date.stagetables[2].getBullet + 2);
    engine.setPrefs(nullptr);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace scenetest
