#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "ProgressFixture.h"
#include "engine/core/LogCapture.h"
#include "game/core/GameInstance.h"
#include "game/core/PlayerSaver.h"
#include "tests/support/TempDir.h"

using progresstest::ProgressFixture;

namespace {

class GameState : public ProgressFixture {
 protected:
  void SetUp() override {
    engine_.resources().addRoot(TEST_FIXTURES, true);  // scenes "Level0" and "Level3"
    engine_.setTargetFrameRate(60);
    engine_.loadSceneNow("Main");
    engine_.tick();
  }

  void reloadMain() {
    engine_.loadScene("Main");
    engine_.tick();  // the change happens at the end of this tick
    engine_.tick();  // the new copy's start
  }

  int prop(const std::string& key) { return store_.getInt(key, -99); }
};

TEST_F(GameState, TheMenuRegistersTheStateStocksThePropsAndLoadsTheTables) {
  GameInstance* state = GameInstance::instance.get();
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->gameObject().dontDestroyOnLoad());
  EXPECT_EQ(engine_.time().targetFrameRate, 120);
  EXPECT_EQ(prop(PlayerSaver::BOOMNUM), 1);
  EXPECT_EQ(prop(PlayerSaver::INFINTEBULLNUM), 1);
  EXPECT_EQ(prop(PlayerSaver::LASERNUM), 1);
  EXPECT_GE(state->date.stagetables.size(), 61u);
  EXPECT_GE(state->date.specialstables.size(), 12u);
  EXPECT_EQ(state->date.stagetables[0].ID, 1);
  // Defaults of the fields the menu scene does not set.
  EXPECT_EQ(state->gunPath, "Prefab/gun/handgun");
  EXPECT_EQ(state->Bgmpath, "Sound/Bgm");
  EXPECT_TRUE(state->canRelive);
  EXPECT_EQ(state->canGetBullTime, 3);
  EXPECT_EQ(state->canGetGunTime, 3);
  EXPECT_EQ(state->showGetBullNum, 3);
}

TEST_F(GameState, LoadingTheMenuAgainLeavesTheRegisteredCopyInCharge) {
  GameInstance* first = GameInstance::instance.get();
  ASSERT_NE(first, nullptr);
  first->Level = 5;
  first->Secord = 99;
  store_.setInt(PlayerSaver::BOOMNUM, 4);
  store_.setInt(PlayerSaver::LASERNUM, 4);
  engine_.setTargetFrameRate(60);

  reloadMain();
  auto copies = engine_.findObjectsOfType<GameInstance>();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(GameInstance::instance.get(), first);
  EXPECT_EQ(first->Level, 5);
  EXPECT_EQ(first->Secord, 99);
  GameInstance* second = copies[0] == first ? copies[1] : copies[0];
  EXPECT_FALSE(second->gameObject().dontDestroyOnLoad());
  // The unregistered copy still does its set-up and start-up.
  EXPECT_EQ(engine_.time().targetFrameRate, 120);
  EXPECT_EQ(prop(PlayerSaver::BOOMNUM), 1);
  EXPECT_EQ(prop(PlayerSaver::LASERNUM), 1);
  EXPECT_FALSE(second->date.stagetables.empty());

  // The unregistered copy dies with its scene; the registered one lives on.
  reloadMain();
  EXPECT_EQ(engine_.findObjectsOfType<GameInstance>().size(), 2u);
  EXPECT_EQ(GameInstance::instance.get(), first);
}

TEST_F(GameState, BackToMainResetsTheGameAndForgetsTheSavedOne) {
  GameInstance& s = *GameInstance::instance;
  s.Level = 9;
  s.Secord = 1234;
  s.ContinuouNum = 6;
  s.BullNum = 17;
  s.gunPath = "Prefab/gun/awm";
  s.isInfinite = true;
  s.isSpecialGun = true;
  s.canRelive = false;
  s.useHandGunTimes = 3;
  s.getGunTimes = 2;
  s.getBullTimes = 1;
  s.keepContinueNum = 4;
  s.LastContinueNum = 8;
  s.CanContinueNum = 2;
  s.CanGetInfiniteBullNum = 0;
  s.bonusBull = 0;
  s.isDoubleGunGame = true;
  store_.setInt(PlayerSaver::CANLOADGAME, 1);

  s.BackToMain();
  EXPECT_EQ(s.Level, 0);
  EXPECT_EQ(s.Secord, 0);
  EXPECT_EQ(s.ContinuouNum, 0);
  EXPECT_EQ(s.BullNum, 0);
  EXPECT_EQ(s.gunPath, "Prefab/gun/handgun");
  EXPECT_FALSE(s.isInfinite);
  EXPECT_FALSE(s.isSpecialGun);
  EXPECT_TRUE(s.canRelive);
  EXPECT_EQ(s.useHandGunTimes, 0);
  EXPECT_EQ(s.getGunTimes, 0);
  EXPECT_EQ(s.getBullTimes, 0);
  EXPECT_EQ(s.keepContinueNum, 0);
  EXPECT_EQ(s.LastContinueNum, 0);
  EXPECT_EQ(s.CanContinueNum, 0);
  EXPECT_EQ(s.CanGetInfiniteBullNum, 2);
  EXPECT_EQ(s.CanGetBoomNum, 2);
  EXPECT_EQ(s.CanGetLaserNum, 2);
  EXPECT_EQ(s.bonusBull, 2);
  EXPECT_TRUE(s.isDoubleGunGame) << "cleared by the next-level screen, not here";
  EXPECT_EQ(prop(PlayerSaver::CANLOADGAME), 0);
  EXPECT_EQ(prop(PlayerSaver::BOOMNUM), 4);
  EXPECT_EQ(prop(PlayerSaver::INFINTEBULLNUM), 4);
  EXPECT_EQ(prop(PlayerSaver::LASERNUM), 4);
  EXPECT_TRUE(engine_.sceneLoadPending());

  // Once the menu is up, its own copy stocks each prop with one again.
  engine_.tick();
  engine_.tick();
  EXPECT_EQ(engine_.sceneName(), "Main");
  EXPECT_EQ(prop(PlayerSaver::BOOMNUM), 1);
  EXPECT_EQ(GameInstance::instance.get(), &s);
}

TEST_F(GameState, AddSecordAddsAndSaturatesInsteadOfWrapping) {
  GameInstance& s = *GameInstance::instance;
  s.Secord = 10;
  EXPECT_EQ(s.AddSecord(5), 15);
  EXPECT_EQ(s.Secord, 15);
  EXPECT_EQ(s.AddSecord(-20), -5);
  s.Secord = INT_MAX - 1;
  EXPECT_EQ(s.AddSecord(5), INT_MAX);
  s.Secord = INT_MIN + 1;
  EXPECT_EQ(s.AddSecord(-5), INT_MIN);
}

TEST_F(GameState, PerLevelScenesAreNamedAfterTheLevel) {
  GameInstance& s = *GameInstance::instance;
  s.LoadLeveSence(0);
  engine_.tick();
  EXPECT_EQ(engine_.sceneName(), "Level0");

  s.Level = 2;
  s.LoadNextLevel();
  EXPECT_EQ(s.Level, 3);
  engine_.tick();
  EXPECT_EQ(engine_.sceneName(), "Level3");
  EXPECT_EQ(GameInstance::instance.get(), &s) << "the state survives the scene change";

  s.Secord = 50;
  s.BullNum = 4;
  s.isSpecialGun = true;
  s.gunPath = "Prefab/gun/awm";
  s.LoadNextLevel();
  EXPECT_EQ(s.Level, 0);
  EXPECT_EQ(s.Secord, 0);
  EXPECT_EQ(s.BullNum, 0);
  EXPECT_FALSE(s.isSpecialGun);
  EXPECT_EQ(s.gunPath, "Prefab/gun/handgun");
  engine_.tick();
  EXPECT_EQ(engine_.sceneName(), "Main");
}

TEST(GameStateApp, AHeadlessRunLeavesThePropStocksInThePreferenceFile) {
  const auto dir = testsupport::processTempPath("progress_headless_run");
  std::filesystem::remove_all(dir);
  // Tests run in the build folder, beside bin/.
  const auto game = std::filesystem::current_path() / "bin" / "game";
  ASSERT_TRUE(std::filesystem::exists(game)) << game;
  // Leak checking is left to the app's own tests: the GL driver that SDL loads keeps a few
  // allocations past its unloading, which LeakSanitizer reports as leaks of an unknown module.
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
      game.string() + " --headless --ticks 10 --data-dir " + dir.string() + " 2>" +
      (dir.string() + ".log");
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto file = eng::PreferenceStore::fileIn(dir);
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  eng::PreferenceStore store(file);
  EXPECT_EQ(store.getInt("BOOMNUM", -1), 1);
  EXPECT_EQ(store.getInt("INFINTEBULLNUM", -1), 1);
  EXPECT_EQ(store.getInt("LASERNUM", -1), 1);
  std::filesystem::remove_all(dir);
  std::filesystem::remove(dir.string() + ".log");
}

}  // namespace
