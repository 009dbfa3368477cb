// The game behaves as a phone app: the settings panel and a lost focus hold the game still,
// a lost focus saves at once, and the back key closes what is open, opens the settings in
// play and quits from the menu only when pressed twice.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "GameFlowFixture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerSaver.h"
#include "game/ui/BackKey.h"
#include "game/ui/LevelUI.h"
#include "game/wheel/Roulette.h"

namespace scenetest {
namespace {

// What must stand still and then go on: the bullet in flight and both wheels.
struct Frame {
  float bulletX, bulletY, bulletVx, bulletVy;
  float outer, inner;
  bool operator==(const Frame& o) const { return std::memcmp(this, &o, sizeof(Frame)) == 0; }
};

class Session : public GameFlow {
 public:
  void TestBody() override {}
  using GameFlow::engine;
  using GameFlow::rule;
  using GameFlow::state;

  void startNewGame() {
    openMain();
    ASSERT_TRUE(press("StartGame"));
    ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
    ASSERT_TRUE(enterPlay());
  }

  // Fires at the first target in line; the bullet has just left the gun.
  void fireAndFly() {
    ASSERT_TRUE(tickUntil(
        [&] { return playing() && !bulletsInFlight() && AutoPlayer::TargetInLine(); }, 6000));
    tapPlayfield();
    ASSERT_TRUE(tickUntil([&] { return bulletsInFlight(); }, 5));
    bullet = engine().findWithTag("Bullet");
    ASSERT_TRUE(bullet);
  }

  std::optional<Frame> frame() {
    eng::GameObject* wheel = engine().find("Roulette");
    if (!wheel) return std::nullopt;
    const Roulette* r = wheel->getComponent<Roulette>();
    const eng::GameObject* small = r ? r->RouletteSmall.get() : nullptr;
    Frame f{
        0, 0, 0, 0, wheel->transform().rotation(), small ? small->transform().rotation() : 0.0f};
    // Once the bullet has hit and gone, the wheels go on being compared.
    if (eng::GameObject* b = bullet.get()) {
      const auto* body = b->getComponent<eng::Rigidbody2D>();
      f.bulletX = body->position().x;
      f.bulletY = body->position().y;
      f.bulletVx = body->velocity().x;
      f.bulletVy = body->velocity().y;
    }
    return f;
  }

  // The frames of the next `count` ticks.
  std::vector<Frame> fly(int count) {
    std::vector<Frame> out;
    for (int i = 0; i < count; ++i) {
      engine().tick();
      if (auto f = frame()) out.push_back(*f);
    }
    return out;
  }

  LevelUI* hud() { return engine().findObjectOfType<LevelUI>(); }
  bool settingsShown() {
    LevelUI* ui = hud();
    return ui && ui->SettingPop && ui->SettingPop->activeSelf();
  }

  eng::Ref<eng::GameObject> bullet;
};

class PauseAndBack : public Session {};

TEST(PauseTest, SettingsMidFlightFreezeBulletAndWheelsBitForBitAndResumeWhereTheyWere) {
  // The same seeded game twice: once straight through, once with the panel open mid-flight.
  std::vector<Frame> straight;
  int straightScore = 0;
  {
    Session s;
    ASSERT_NO_FATAL_FAILURE(s.startNewGame());
    ASSERT_NO_FATAL_FAILURE(s.fireAndFly());
    straight = s.fly(120);
    straightScore = s.state()->Secord;
  }
  ASSERT_EQ(straight.size(), 120u);

  Session s;
  ASSERT_NO_FATAL_FAILURE(s.startNewGame());
  ASSERT_NO_FATAL_FAILURE(s.fireAndFly());
  const Frame atOpen = *s.frame();
  ASSERT_NE(atOpen.bulletVy, 0.0f) << "the bullet must be in flight when the panel opens";
  const int score = s.state()->Secord;
  const int targets = s.rule()->BottleNum;
  ASSERT_TRUE(eng::ScriptRunner::press(s.engine(), "ShowSetting"));
  EXPECT_TRUE(s.engine().paused());
  for (int i = 0; i < 240; ++i) {
    s.engine().tick();
    ASSERT_EQ(*s.frame(), atOpen) << "moved at paused tick " << i;
  }
  EXPECT_TRUE(s.settingsShown());
  EXPECT_EQ(s.state()->Secord, score);
  EXPECT_EQ(s.rule()->BottleNum, targets);
  ASSERT_TRUE(eng::ScriptRunner::press(s.engine(), "MissSetting"));
  EXPECT_FALSE(s.engine().paused());
  const std::vector<Frame> resumed = s.fly(120);
  ASSERT_EQ(resumed.size(), 120u);
  for (std::size_t i = 0; i < resumed.size(); ++i) {
    EXPECT_EQ(resumed[i], straight[i]) << "tick " << i << " after the resume";
  }
  // The shot ends as it would have: the same hit, the same score.
  EXPECT_EQ(s.state()->Secord, straightScore);
  EXPECT_GT(straightScore, score);
}

TEST_F(PauseAndBack, AFocusLossInPlayWritesTheSaveBeforeTheNextTickAndHoldsTheGame) {
  ASSERT_NO_FATAL_FAILURE(startNewGame());
  state()->Secord = 77;
  state()->BullNum = 9;
  const auto file = prefs().path();
  // The same call the window's focus events and the script's "focus lost" make.
  engine().focusChanged(false);
  {
    eng::PreferenceStore onDisk(file);
    EXPECT_EQ(onDisk.getInt(PlayerSaver::CANLOADGAME, 0), 1);
    EXPECT_EQ(onDisk.getInt(PlayerSaver::LASTSCORD, 0), 77);
    EXPECT_EQ(onDisk.getInt(PlayerSaver::LASTLEVEL, -1), state()->Level);
    EXPECT_EQ(onDisk.getInt(PlayerSaver::LASTBULLNUM, 0), 9);
  }
  EXPECT_TRUE(settingsShown());
  EXPECT_TRUE(engine().paused());
  const std::int32_t bullets = rule()->BullNum;
  engine().runTicks(60);
  engine().focusChanged(true);
  engine().runTicks(60);
  // Back from the call, the game waits behind the panel until the player closes it.
  EXPECT_TRUE(settingsShown());
  EXPECT_TRUE(engine().paused());
  EXPECT_EQ(rule()->BullNum, bullets);
  EXPECT_TRUE(rule()->isGameing);
  ASSERT_TRUE(press("MissSetting"));
  EXPECT_FALSE(engine().paused());
  EXPECT_TRUE(playing());
}

TEST_F(PauseAndBack, AScriptedFocusLossTakesTheSamePath) {
  ASSERT_NO_FATAL_FAILURE(startNewGame());
  const std::int64_t now = engine().time().frameCount;
  const std::string script =
      std::to_string(now + 2) + " focus lost\n" + std::to_string(now + 4) + " focus gained\n";
  engine().addSystem(
      std::make_unique<eng::ScriptRunner>(engine(), eng::ScriptRunner::parse(script, "t")));
  engine().runTicks(2);
  EXPECT_FALSE(engine().focused());
  EXPECT_TRUE(settingsShown());
  EXPECT_EQ(eng::PreferenceStore(prefs().path()).getInt(PlayerSaver::CANLOADGAME, 0), 1);
  engine().runTicks(2);
  EXPECT_TRUE(engine().focused());
  EXPECT_TRUE(engine().paused());
}

TEST_F(PauseAndBack, BackInPlayOpensTheSettingsAndClosesThemAsTheirCloseButton) {
  ASSERT_NO_FATAL_FAILURE(startNewGame());
  pressBack();
  EXPECT_TRUE(settingsShown());
  EXPECT_TRUE(engine().paused());
  pressBack(SDLK_AC_BACK);
  EXPECT_FALSE(settingsShown());
  EXPECT_FALSE(engine().paused());
  EXPECT_TRUE(playing());
}

TEST_F(PauseAndBack, BackOnTheGameOverScreenPressesItsNoThenItsWayHome) {
  ASSERT_NO_FATAL_FAILURE(startNewGame());
  while (rule()->isGameing) ASSERT_TRUE(shootDisc());
  ASSERT_TRUE(tickUntil([&] { return isActive("GameOver"); }, 600));
  eng::GameObject* canvas = &hud()->gameObject();
  // Each press is the click of the button on top: the offer's "no" while it shows, the way
  // home once that is all the screen has.
  for (int press = 0; press < 4 && engine().sceneName() == "Menu"; ++press) {
    engine().runTicks(3 * 120);
    if (engine().sceneName() != "Menu") break;
    eng::Button* top = BackKey::TopmostClose(*canvas);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->gameObject().name == "NoThanks" || top->gameObject().name == "BackToMain")
        << top->gameObject().name;
    pressBack();
    engine().tick();
  }
  EXPECT_EQ(engine().sceneName(), "Main");
}

TEST_F(PauseAndBack, TheSettingsPanelIsOnTopOfTheGameOverScreen) {
  ASSERT_NO_FATAL_FAILURE(startNewGame());
  while (rule()->isGameing) ASSERT_TRUE(shootDisc());
  ASSERT_TRUE(tickUntil([&] { return isActive("GameOver"); }, 600));
  hud()->ShowSetting();
  pressBack();
  EXPECT_FALSE(settingsShown());
  EXPECT_EQ(engine().sceneName(), "Menu");
  EXPECT_TRUE(isActive("GameOver"));
}

TEST_F(PauseAndBack, BackOnTheMenuClosesItsPopUpsThenQuitsOnlyOnASecondPressWithinTwoSeconds) {
  openMain();
  ASSERT_TRUE(press("ShowSetting"));
  ASSERT_TRUE(isActive("SettingPop"));
  pressBack();
  EXPECT_FALSE(isActive("SettingPop"));
  EXPECT_FALSE(engine().quitRequested());
  // The continue offer, as a saved game brings it up.
  prefs().setInt(PlayerSaver::CANLOADGAME, 1);
  ASSERT_TRUE(press("StartGame"));
  ASSERT_TRUE(isActive("KeepPop"));
  pressBack();
  // "No" to the offer: a new game starts, as the button does.
  ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu"; }, 20));

  openMain();
  pressBack();
  EXPECT_TRUE(isActive("QuitNotice"));
  EXPECT_FALSE(engine().quitRequested());
  // Too late for a second press: the notice goes and the next press asks again.
  engine().runTicks(2 * 120 + 10);
  EXPECT_FALSE(isActive("QuitNotice"));
  pressBack();
  EXPECT_FALSE(engine().quitRequested());
  engine().runTicks(120);
  pressBack();
  EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
}  // namespace scenetest
