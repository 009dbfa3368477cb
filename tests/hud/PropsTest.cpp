// The three props, the gift, the prop pop-ups, the offers and the speed props' effects, on the
// real canvas and the real rules.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "HudFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Button.h"
#include "game/core/PlayController.h"
#include "game/core/PlayerSaver.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GameStartEvent.h"
#include "game/core/events/PropEvent.h"
#include "game/core/events/ShowGiftEvent.h"
#include "game/services/EventLog.h"
#include "game/wheel/Roulette.h"
#include "tests/support/EventCounter.h"

namespace hudtest {
namespace {

using testsupport::EventCounter;

eng::Color colour(const char* html) {
  return eng::Color::parseHtml(html).value();
}

class Props : public HudFixture {
 protected:
  int saved(const std::string& key) { return store_.getInt(key, 0); }
  void stock(const std::string& key, int n) { store_.setInt(key, n); }
  PlayController* player() {
    return engine_.find("PlayController")->getComponent<PlayController>();
  }
  Roulette* wheel() { return engine_.find("Roulette")->getComponent<Roulette>(); }
  int count(const std::string& name) {
    int n = 0;
    for (const auto& o : engine_.objects()) {
      if (o->name == name && o->activeInHierarchy() && !o->isDestroyQueued()) ++n;
    }
    return n;
  }
  // Which prop pop-up is up, or "" for none.
  std::string popUp() {
    std::string up;
    if (shown(ui->BombPop)) up += "bomb";
    if (shown(ui->LaserPop)) up += "laser";
    if (shown(ui->infinitePop)) up += "infinite";
    return up;
  }
  void hidePops() {
    for (auto* pop : {&ui->BombPop, &ui->LaserPop, &ui->infinitePop}) (*pop)->setActive(false);
  }
  void setBox(const std::string& box) {
    rules->date.stagetables[static_cast<std::size_t>(state->Level)].box = box;
  }
};

TEST_F(Props, TheBombCounterAndButtonInEachState) {
  open();
  play();
  struct Case {
    const char* name;
    int stock;
    int canGet;
    const char* before;
    const char* beforeColour;
    bool badge;
    int savedAfter;
    bool boom;
    int canGetAfter;
    int starts;  // GameStartEvents of the press
  } cases[] = {
      {"three bombs", 3, 2, "x3", "#323232", false, 2, true, 2, 0},
      {"none, offers spent", 0, 2, "x0", "#323232", false, 0, false, 2, 0},
      {"none, offer open", 0, 0, "+", "#B32710", true, 1, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stock(PlayerSaver::BOOMNUM, c.stock);
    state->CanGetBoomNum = c.canGet;
    ui->SetBoomNum();
    EXPECT_EQ(text(ui->BoomNum), c.before);
    EXPECT_EQ(ui->BoomNum->color, colour(c.beforeColour));
    EXPECT_EQ(shown(ui->adBoom), c.badge);

    EventCounter starts(Events::GameStartEvent::TYPE);
    ASSERT_TRUE(press("UseBoom"));
    EXPECT_EQ(saved(PlayerSaver::BOOMNUM), c.savedAfter);
    EXPECT_EQ(text(ui->BoomNum), "x" + std::to_string(c.savedAfter));
    EXPECT_EQ(ui->BoomNum->color, colour("#323232"));
    EXPECT_FALSE(shown(ui->adBoom));
    EXPECT_EQ(count("Boom"), c.boom ? 1 : 0);
    EXPECT_EQ(state->CanGetBoomNum, c.canGetAfter);
    EXPECT_EQ(starts.count, c.starts);
    if (eng::GameObject* boom = engine_.find("Boom")) engine_.destroyImmediate(boom);
  }
}

TEST_F(Props, AnOfferTakenWhileTheLevelWaitsReleasesTheNextLevelScreen) {
  open();
  play();
  stock(PlayerSaver::LASERNUM, 0);
  state->CanGetLaserNum = 1;
  ui->SetLaserNum();
  ASSERT_EQ(text(ui->LaserNum), "+");
  rules->WaitPopClose = true;
  ASSERT_TRUE(press("UseLaser"));
  EXPECT_EQ(saved(PlayerSaver::LASERNUM), 1);
  EXPECT_EQ(state->CanGetLaserNum, 2);
  EXPECT_FALSE(rules->WaitPopClose);
  EXPECT_TRUE(animator().getBool("Nextlevel"));
}

TEST_F(Props, ANegativeSavedCountIsWrittenBackAsZero) {
  open();
  state->CanGetInfiniteBullNum = 2;
  stock(PlayerSaver::INFINTEBULLNUM, -3);
  ui->SetInfiniteBullNum();
  EXPECT_EQ(saved(PlayerSaver::INFINTEBULLNUM), 0);
  EXPECT_EQ(text(ui->BullInfiniteNum), "x0");
}

TEST_F(Props, InfiniteBulletsRunFiveHundredStepsThenTheBankedCountReturns) {
  open();
  play();
  stock(PlayerSaver::INFINTEBULLNUM, 2);
  rules->BullNum = 5;
  ASSERT_TRUE(press("UseInFiniteBull"));
  EXPECT_EQ(saved(PlayerSaver::INFINTEBULLNUM), 1);
  EXPECT_EQ(rules->BullNum, -1);
  EXPECT_TRUE(state->isInfinite);
  EXPECT_EQ(state->BullNum, 5) << "banked";
  EXPECT_EQ(ui->bullShown, "\u221E");
  EXPECT_TRUE(shown(ui->bullSlider));
  EXPECT_EQ(text(ui->BullStopTime), "6") << "the first step";
  EXPECT_FLOAT_EQ(ui->BullSlider->fillAmount, 1.0f);

  // A second press while bullets are infinite spends nothing.
  ASSERT_TRUE(press("UseInFiniteBull"));
  EXPECT_EQ(saved(PlayerSaver::INFINTEBULLNUM), 1);

  // Every step shows i / 100 + 1 with the bar at i / 500, for i from 500 down to 1.
  std::set<int> steps;
  bool agree = true;
  for (int t = 0; t < 3000 && shown(ui->bullSlider); ++t) {
    const int i = static_cast<int>(ui->BullSlider->fillAmount * 500.0f + 0.5f);
    steps.insert(i);
    agree = agree && text(ui->BullStopTime) == std::to_string(i / 100 + 1);
    engine_.tick();
  }
  EXPECT_TRUE(agree) << "a step whose number and bar disagree";
  EXPECT_EQ(steps.size(), 500u);
  EXPECT_EQ(*steps.begin(), 1);
  EXPECT_EQ(*steps.rbegin(), 500);
  EXPECT_FALSE(shown(ui->bullSlider));
  EXPECT_FALSE(state->isInfinite);
  EXPECT_EQ(rules->BullNum, 5);
  EXPECT_EQ(ui->bullShown, "x 5");
}

TEST_F(Props, ALevelWonUnderInfiniteBulletsBanksTheNextLevelsBulletsToo) {
  open();
  play();
  stock(PlayerSaver::INFINTEBULLNUM, 1);
  rules->BullNum = 7;
  ASSERT_TRUE(press("UseInFiniteBull"));
  rules->ToNextLevel();
  ui->NextLevel();
  const int bank = 7 + rules->StageRow(1).getBullet + state->bonusBull;
  EXPECT_EQ(state->Level, 1);
  EXPECT_EQ(state->BullNum, bank);
  EXPECT_EQ(rules->BullNum, -1);
  EXPECT_TRUE(shown(ui->bullSlider));
  ASSERT_TRUE([&] {
    for (int t = 0; t < 3000; ++t, engine_.tick())
      if (!state->isInfinite) return true;
    return false;
  }());
  EXPECT_EQ(rules->BullNum, bank);
}

TEST_F(Props, LeavingTheLevelWhileBulletsAreInfiniteEndsThem) {
  open();
  play();
  stock(PlayerSaver::INFINTEBULLNUM, 1);
  rules->BullNum = 6;
  ASSERT_TRUE(press("UseInFiniteBull"));
  ASSERT_TRUE(state->isInfinite);
  // HOME, mid-timer: the scene and its HUD go, the game state stays for a later continue.
  ui->ReturnMain();
  engine_.tick();
  engine_.tick();
  EXPECT_FALSE(state->isInfinite) << "a continued game would never count a shot again";
  EXPECT_EQ(state->BullNum, 6) << "the bank is the carried count";
}

TEST_F(Props, AGiftPausesPlayAndCanBeDeclinedThenStillOpened) {
  open();
  play();
  setBox("prop,5;gun,0;gun,0");
  EventCounter starts(Events::GameStartEvent::TYPE);
  Events::GameEvents::DispatchEvent(Events::ShowGiftEvent());
  EXPECT_TRUE(shown(ui->gift));
  EXPECT_TRUE(ui->giftOpen());
  EXPECT_EQ(player()->_gameStatus, GameStatus::Idle);
  EXPECT_TRUE(ui->OpenGiftButton->interactable);

  ASSERT_TRUE(press("CloseGift"));
  EXPECT_FALSE(shown(ui->gift));
  EXPECT_EQ(starts.count, 1);
  EXPECT_EQ(player()->_gameStatus, GameStatus::Playing);
  EXPECT_TRUE(ui->giftOpen()) << "declining leaves the gift to be opened";

  ui->OpenGift();
  EXPECT_FALSE(ui->giftOpen());
  EXPECT_EQ(starts.count, 2);
  const std::string up = popUp();
  ASSERT_TRUE(up == "bomb" || up == "laser" || up == "infinite") << up;
  const std::string key = up == "bomb"    ? PlayerSaver::BOOMNUM
                          : up == "laser" ? PlayerSaver::LASERNUM
                                          : PlayerSaver::INFINTEBULLNUM;
  const char* claim = up == "bomb" ? "SetBomb" : up == "laser" ? "SetLaser" : "SetUnuseButtle";
  const int before = saved(key);
  ASSERT_TRUE(press(claim));
  EXPECT_EQ(saved(key), before + 1);
  EXPECT_EQ(popUp(), "");
  EXPECT_EQ(starts.count, 3);

  // Opened once: a second OpenGift does nothing but grey the button.
  ui->OpenGift();
  EXPECT_EQ(popUp(), "");
  EXPECT_FALSE(ui->OpenGiftButton->interactable);
}

TEST_F(Props, TheBoxWeightsDecideBetweenAPropAndAGun) {
  open();
  play();
  struct Case {
    const char* box;
    bool prop;
  } cases[] = {{"prop,0;gun,0;gun,5", false}, {"prop,5;gun,0;gun,0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    setBox(c.box);
    std::set<std::string> props;
    for (int i = 0; i < 40; ++i) {
      rules->SetGift();
      const std::string up = popUp();
      if (c.prop) {
        EXPECT_NE(up, "");
        props.insert(up);
      } else {
        EXPECT_EQ(up, "");
        EXPECT_TRUE(shown(ui->GunPop)) << "the gun offer";
      }
      hidePops();
      ui->GunPop->setActive(false);
    }
    // Each of the three props comes up, with equal chances.
    if (c.prop) {
      EXPECT_EQ(props, (std::set<std::string>{"bomb", "infinite", "laser"}));
    }
  }
}

TEST_F(Props, ABadBoxFailsTheGiftWithoutHoldingUpAWaitingLevel) {
  open();
  play();
  setBox("prop,60;gun,20");
  Events::GameEvents::DispatchEvent(Events::ShowGiftEvent());
  rules->ToNextLevel();
  ASSERT_TRUE(rules->WaitPopClose) << "won with the gift open";
  EXPECT_FALSE(animator().getBool("Nextlevel"));
  eng::LogCapture log;
  ASSERT_TRUE(press("OpenGift"));
  EXPECT_TRUE(log.contains("needs three entries"));
  EXPECT_EQ(popUp(), "");
  EXPECT_FALSE(rules->WaitPopClose);
  EXPECT_TRUE(animator().getBool("Nextlevel"));
}

TEST_F(Props, AWonLevelWaitsForTheGiftThenForTheClaim) {
  open();
  play();
  setBox("prop,5;gun,0;gun,0");
  Events::GameEvents::DispatchEvent(Events::ShowGiftEvent());
  rules->ToNextLevel();
  ASSERT_TRUE(rules->WaitPopClose);
  ASSERT_TRUE(press("OpenGift"));
  // The prop pop-up is up; the next-level screen still waits for it.
  EXPECT_FALSE(animator().getBool("Nextlevel"));
  const std::string up = popUp();
  ASSERT_NE(up, "");
  ASSERT_TRUE(press(up == "bomb" ? "SetBomb" : up == "laser" ? "SetLaser" : "SetUnuseButtle"));
  EXPECT_FALSE(rules->WaitPopClose);
  EXPECT_TRUE(animator().getBool("Nextlevel"));
  EXPECT_EQ(ui->nextLevelBullets, rules->StageRow(1).getBullet);
}

TEST_F(Props, TwoSpeedPropsFourSecondsApartEachTakeTheirOwnEffect) {
  open();
  play();
  Roulette& w = *wheel();
  Events::GameEvents::DispatchEvent(Events::PropEvent(Events::PropEvent::FAST));
  EXPECT_FLOAT_EQ(w.speedchang, 2.0f);
  EXPECT_EQ(count("Prop"), 1);
  wait(4.0f);
  Events::GameEvents::DispatchEvent(Events::PropEvent(Events::PropEvent::SLOW));
  EXPECT_FLOAT_EQ(w.speedchang, 0.5f);
  EXPECT_EQ(count("Prop"), 2);
  wait(5.9f);
  EXPECT_FLOAT_EQ(w.speedchang, 0.5f);
  wait(0.2f);
  EXPECT_FLOAT_EQ(w.speedchang, 1.0f) << "back to normal 10 s after the first";
  EXPECT_EQ(count("Prop"), 1);
  wait(3.8f);
  EXPECT_EQ(count("Prop"), 1);
  wait(0.2f);
  EXPECT_EQ(count("Prop"), 0) << "the second effect goes 4 s later";
  EXPECT_FLOAT_EQ(w.speedchang, 1.0f);
}

TEST_F(Props, TheTenBulletOfferIsCountedAndLimited) {
  open();
  play();
  state->canGetBullTime = 1;
  state->getBullTimes = 0;
  rules->BullNum = 3;
  ui->Getammo->setActive(true);
  ASSERT_TRUE(press("AddBullNum"));
  EXPECT_EQ(rules->BullNum, 13);
  EXPECT_EQ(state->getBullTimes, 1);
  EXPECT_FALSE(shown(ui->Getammo));
  // At its limit the offer does nothing, and the frame check hides its badge.
  ui->AddBullNum();
  EXPECT_EQ(rules->BullNum, 13);
  EXPECT_EQ(state->getBullTimes, 1);
  ui->Getammo->setActive(true);
  engine_.runTicks(31);
  EXPECT_FALSE(shown(ui->Getammo));
}

TEST_F(Props, TheKeepComboOfferGivesTheLostComboBack) {
  open();
  play();
  state->LastContinueNum = 25;
  state->CanContinueNum = 0;
  rules->ContinuouNum = 0;
  ui->ShowGetContinueButton();
  ASSERT_TRUE(press("GetContinueKeep"));
  EXPECT_EQ(rules->ContinuouNum, 25);
  EXPECT_EQ(state->CanContinueNum, 1);
  EXPECT_FALSE(shown(ui->GetContinue));
}

// Every change of a saved prop stock is a line of the event log, so the log adds up.
TEST_F(Props, EveryStockChangeIsOneEventLine) {
  const auto file = dir() / "events.jsonl";
  open();
  play();
  ASSERT_TRUE(EventLog::Open(file));
  stock(PlayerSaver::BOOMNUM, 1);
  stock(PlayerSaver::LASERNUM, 0);
  state->CanGetLaserNum = 0;
  ASSERT_TRUE(press("UseBoom"));   // used
  ASSERT_TRUE(press("UseLaser"));  // offer: one laser
  ASSERT_TRUE(press("UseLaser"));  // used
  ui->ShowBombUI();
  ASSERT_TRUE(press("SetBomb"));  // claimed
  ui->ShowLaserUI();
  ASSERT_TRUE(press("CloseLaserPop"));  // declined: none saved
  Events::GameEvents::DispatchEvent(Events::ShowGiftEvent());
  ASSERT_TRUE(press("CloseGift"));
  Events::GameEvents::DispatchEvent(Events::PropEvent(Events::PropEvent::SLOW));
  EventLog::Close();

  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    j.erase("tick");
    lines.push_back(j.dump());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"event":"prop_used","prop":"bomb"})",
                       R"({"event":"offer_taken","offer":"laser"})",
                       R"({"event":"prop_used","prop":"laser"})",
                       R"({"event":"popup_shown","popup":"BombPop"})",
                       R"({"event":"prop_claimed","prop":"bomb"})",
                       R"({"event":"popup_shown","popup":"LaserPop"})",
                       R"({"event":"prop_declined","prop":"laser"})",
                       R"({"event":"popup_shown","popup":"gift"})",
                       R"({"event":"gift_declined"})",
                       R"({"event":"speed_prop","type":"slow"})",
                   }));
  EXPECT_EQ(saved(PlayerSaver::BOOMNUM), 1);
  EXPECT_EQ(saved(PlayerSaver::LASERNUM), 0);
}

}  // namespace
}  // namespace hudtest
