// The back key on each pop-up of a level does what that pop-up's own close or "no" button does,
// no more and no less: every case is played twice from the same seed, once with a finger on the
// button and once with Escape, and the two games must end up the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/core/PlayerSaver.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/ShowGiftEvent.h"
#include "game/services/EventLog.h"
#include "game/ui/LevelUI.h"
#include "game/weapons/GunBase.h"

namespace scenetest {
namespace {

// What a close could get wrong, read a moment after it.
struct Outcome {
  std::string scene;
  bool popShown = false;
  bool settingsShown = false;
  bool paused = false;
  bool playing = false;
  bool nextLevelShown = false;
  bool waitPopClose = false;
  int bombs = 0, lasers = 0, infinites = 0;
  bool specialGun = false;
  std::string gunInHand;
  // The event log from the opening of the pop-up on, without ticks.
  std::vector<std::string> events;

  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  out << o.scene << " pop " << o.popShown << " settings " << o.settingsShown << " paused "
      << o.paused << " playing " << o.playing << " next " << o.nextLevelShown << " wait "
      << o.waitPopClose << " props " << o.bombs << "/" << o.lasers << "/" << o.infinites
      << " special " << o.specialGun << " " << o.gunInHand << " events";
  for (const std::string& e : o.events) out << " " << e;
  return out;
}

class Session : public GameFlow {
 public:
  Session() : events_(dir().string() + ".events") { EXPECT_TRUE(EventLog::Open(events_)); }
  ~Session() override {
    EventLog::Close();
    std::filesystem::remove(events_);
  }
  void TestBody() override {}
  using GameFlow::engine;
  using GameFlow::isActive;
  using GameFlow::playing;
  using GameFlow::pressBack;
  using GameFlow::rule;
  using GameFlow::shootDisc;
  using GameFlow::state;
  using GameFlow::tickUntil;

  void startNewGame() {
    openMain();
    ASSERT_TRUE(press("StartGame"));
    ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
    ASSERT_TRUE(enterPlay());
  }
  LevelUI* hud() { return engine().findObjectOfType<LevelUI>(); }
  void markEvents() { eventsSeen_ = lines().size(); }

  Outcome outcome(const std::string& pop) {
    Outcome o;
    o.scene = engine().sceneName();
    o.popShown = isActive(pop);
    o.settingsShown = isActive("SettingPop");
    o.paused = engine().paused();
    o.playing = playing();
    o.nextLevelShown = isActive("NextLevelPanel");
    o.waitPopClose = rule() && rule()->WaitPopClose;
    o.bombs = prefs().getInt(PlayerSaver::BOOMNUM, 0);
    o.lasers = prefs().getInt(PlayerSaver::LASERNUM, 0);
    o.infinites = prefs().getInt(PlayerSaver::INFINTEBULLNUM, 0);
    o.specialGun = state() && state()->isSpecialGun;
    const GunBase* gun = player() ? player()->gunShoot.get() : nullptr;
    o.gunInHand = gun ? gun->GunPath : "";
    const std::vector<std::string> all = lines();
    o.events.assign(all.begin() + static_cast<std::ptrdiff_t>(eventsSeen_), all.end());
    return o;
  }

 private:
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    std::ifstream in(events_);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      j.erase("tick");
      out.push_back(j.dump());
    }
    return out;
  }

  std::filesystem::path events_;
  std::size_t eventsSeen_ = 0;
};

struct PopUp {
  const char* pop;  // the pop-up's object
  const char* no;   // its close or "no" button
  // Brings the pop-up up in a level that takes touches.
  std::function<void(Session&)> open;
  // The level's last target went while the pop-up was up: its close brings the next level.
  bool levelWonBehind = false;
};

void openGift(Session&) {
  // What a gift bottle sends when it breaks.
  Events::ShowGiftEvent gift;
  Events::GameEvents::DispatchEvent(gift);
}

const std::vector<PopUp>& popUps() {
  static const std::vector<PopUp> cases = {
      {"gift", "CloseGift", openGift},
      {"gift", "CloseGift", openGift, true},
      // The gift's outcomes and the new-gun offer open these as the rules do.
      {"GunPop", "CloseGunPop", [](Session& r) { r.rule()->GetGun(); }},
      {"GunPop", "CloseGunPop", [](Session& r) { r.rule()->GetGun(); }, true},
      {"BombPop", "CloseBombPop", [](Session& r) { r.rule()->ShowBombUI(); }},
      {"LaserPop", "CloseLaserPop", [](Session& r) { r.rule()->ShowLaserUI(); }, true},
      {"infinitePop", "CloseInfinitePop", [](Session& r) { r.rule()->ShowUnuseButtle(); }},
      {"SettingPop", "MissSetting", [](Session& r) { r.hud()->ShowSetting(); }},
      // The lost level's relive offer: its way past the offer wakes up after two seconds.
      {"GameOver", "BackToMain",
       [](Session& r) {
         while (r.rule()->isGameing) ASSERT_TRUE(r.shootDisc());
         ASSERT_TRUE(r.tickUntil([&] { return r.isActive("SkipButton"); }, 600));
       }},
  };
  return cases;
}

// Plays a case from a new game: opens the pop-up, closes it with `close`, and reads the game
// a moment later.
Outcome play(const PopUp& c, const std::function<void(Session&)>& close, Outcome* beforeClose) {
  Session run;
  run.startNewGame();
  run.markEvents();
  c.open(run);
  EXPECT_TRUE(run.isActive(c.pop)) << "the pop-up did not come up";
  if (c.levelWonBehind) run.rule()->WaitPopClose = true;
  if (beforeClose) {
    *beforeClose = run.outcome(c.pop);
    // Kept under screenshots/ for a look by eye at each pop-up with its way out.
    const std::filesystem::path out = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(out);
    auto* render = run.engine().system<eng::RenderSystem>();
    render->draw();
    EXPECT_TRUE(render->saveFrame(out / ("back_" + std::string(c.pop) + ".png")));
  }
  close(run);
  run.engine().runTicks(10);
  return run.outcome(c.pop);
}

TEST(BackKey, OnEachPopUpTheBackKeyDoesWhatItsNoButtonDoes) {
  for (const PopUp& c : popUps()) {
    SCOPED_TRACE(std::string(c.pop) + (c.levelWonBehind ? " over a won level" : ""));
    Outcome open;
    const Outcome byButton = play(
        c, [&](Session& run) { EXPECT_TRUE(eng::ScriptRunner::press(run.engine(), c.no)); }, &open);
    const Outcome byBack = play(
        c, [](Session& run) { run.pressBack(); }, nullptr);
    EXPECT_EQ(byBack, byButton);

    // And what the button does is a close: the pop-up goes and nothing is taken.
    EXPECT_FALSE(byButton.popShown);
    EXPECT_FALSE(byButton.settingsShown);
    EXPECT_FALSE(byButton.paused);
    if (std::string(c.pop) == "GameOver") {
      EXPECT_EQ(byButton.scene, "Main");
      continue;
    }
    EXPECT_EQ(byButton.bombs, open.bombs);
    EXPECT_EQ(byButton.lasers, open.lasers);
    EXPECT_EQ(byButton.infinites, open.infinites);
    EXPECT_FALSE(byButton.specialGun) << "the hand gun must go on counting towards an offer";
    EXPECT_EQ(byButton.gunInHand, "Prefab/gun/handgun");
    if (c.levelWonBehind) {
      EXPECT_TRUE(byButton.nextLevelShown);
      EXPECT_FALSE(byButton.waitPopClose);
    } else {
      EXPECT_TRUE(byButton.playing) << "play goes on";
      EXPECT_FALSE(byButton.nextLevelShown);
    }
  }
}

// A call that comes in while a pop-up is up: on return the settings panel is what the player
// sees and touches first, and the back key closes it before the pop-up under it.
TEST(BackKey, SettingsOpenedByAFocusLossComeOverAnOpenPopUp) {
  for (const bool byTouch : {true, false}) {
    SCOPED_TRACE(byTouch ? "closed by a touch on its button" : "closed by the back key");
    Session run;
    run.startNewGame();
    openGift(run);
    ASSERT_TRUE(run.isActive("gift"));
    run.engine().focusChanged(false);
    run.engine().tick();
    run.engine().focusChanged(true);
    run.engine().tick();
    ASSERT_TRUE(run.isActive("SettingPop"));
    ASSERT_TRUE(run.engine().paused());

    if (byTouch) {
      eng::GameObject* close = run.engine().find("MissSetting");
      ASSERT_NE(close, nullptr);
      auto* input = run.engine().system<eng::Input>();
      input->queueTap(run.engine().time().frameCount + 1,
                      close->getComponent<eng::UiRect>()->screenRect().center());
      run.engine().runTicks(3);
    } else {
      run.pressBack();
    }
    EXPECT_FALSE(run.isActive("SettingPop")) << "the panel on top takes the first close";
    EXPECT_TRUE(run.isActive("gift")) << "the pop-up under it waits for its own answer";
    EXPECT_FALSE(run.engine().paused());

    run.pressBack();
    EXPECT_FALSE(run.isActive("gift"));
    EXPECT_TRUE(run.playing());
  }
}

}  // namespace
}  // namespace scenetest
