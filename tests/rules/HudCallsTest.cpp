// What the rules ask of the HUD, call by call, read from a HUD that records them: no canvas,
// no widgets, only the operations and their arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesFixture.h"

using rulestest::HudCallsFixture;
using rulestest::special;
using rulestest::stage;
using Calls = std::vector<std::string>;

namespace {

class HudCalls : public HudCallsFixture {};

TEST_F(HudCalls, ANewGameShowsItsFirstLevelAndTheLevelStartFillsTheCounters) {
  makeScene({stage(5, 5), stage(10, 10)});
  EXPECT_EQ(recorded().take(), (Calls{"SetSecord 0", "ShowFirstLevel"}));

  rules->init();
  EXPECT_EQ(recorded().take(),
            (Calls{"ShowMainLeveUi", "ShowInfiniteSlider false", "ShowGunOffer false", "SetBoomNum",
                   "SetInfiniteBullNum", "SetLaserNum", "SetBullText 7"}));
}

TEST_F(HudCalls, AShotCountsDownAndPulsesAndOffersAsFewBulletsAreLeft) {
  makeScene({stage(30, 30)});
  rules->init();
  const struct Case {
    int bullets;
    bool ad;
    bool keepComboUp;
    Calls calls;
  } cases[] = {
      {20, false, false, {"MissContinueButton", "SetBullText 19", "SetSpecialBullNum 120"}},
      // The keep-combo offer outlives the next shots: the rules leave it up.
      {20, false, true, {"SetBullText 19", "SetSpecialBullNum 120"}},
      {6,
       false,
       false,
       {"MissContinueButton", "BullAnim", "SetBullText 5", "SetSpecialBullNum 120"}},
      // Three left and a video to offer: the ten-bullets offer comes with the pulse.
      {4,
       true,
       false,
       {"MissContinueButton", "OfferBullets", "BullAnim", "SetBullText 3",
        "SetSpecialBullNum 120"}},
      {4,
       false,
       false,
       {"MissContinueButton", "BullAnim", "SetBullText 3", "SetSpecialBullNum 120"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bullets);
    rules->BullNum = c.bullets;
    rules->adAvailable = c.ad;
    state->keepContinueNum = 0;
    recorded().keepComboOffered = c.keepComboUp;
    recorded().take();
    rules->Shoot();
    EXPECT_EQ(recorded().take(), c.calls);
  }
}

TEST_F(HudCalls, TheLastBreakAsksForTheNextLevelUnlessTheGiftIsOpen) {
  for (const bool giftOpen : {false, true}) {
    SCOPED_TRACE(giftOpen);
    makeScene({stage(5, 5), stage(10, 10)});
    rules->init();
    recorded().giftShown = giftOpen;
    recorded().take();
    breakTargets(3);
    Calls expected{"SetBullText 7", "SetBullText 7"};
    if (!giftOpen) expected.push_back("NextLevelAnim 10");
    expected.push_back("ResetProp");
    EXPECT_EQ(recorded().take(), expected);
    EXPECT_EQ(rules->WaitPopClose, giftOpen);
    engine_.destroy(&rules->gameObject());
    engine_.destroy(&wheel->gameObject());
    engine_.destroy(&state->gameObject());
    engine_.tick();
  }
}

TEST_F(HudCalls, TheLastBulletSpentShowsTheGameOverScreen) {
  makeScene({stage(5, 5)});
  rules->init();
  rules->BullNum = 1;
  recorded().take();
  rules->Shoot();
  ASSERT_TRUE(rules->CheckIsGameOver());
  const Calls calls = recorded().take();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "ShowGameOverUI");
}

TEST_F(HudCalls, EachSpecialKindIsAnnouncedWithItsOwnCounter) {
  const struct Case {
    int kind;
    Calls calls;
  } cases[] = {
      {0, {"ShowSpecialAnim 0", "SetSpecialBullNum 120", "ResetProp"}},
      {1, {"ShowSpecialAnim 1", "SetCrazyScord 40", "ResetProp"}},
      {2, {"ShowSpecialAnim 2", "SetDoubleGunScord 40", "ResetProp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    makeScene({stage(5, 5), stage(6, 6)}, {special(c.kind)}, 4);
    state->Secord = 40;
    recorded().take();
    rules->ToNextLevel();
    EXPECT_EQ(recorded().take(), c.calls);
    EXPECT_EQ(recorded().specialType(), c.kind);
    engine_.destroy(&rules->gameObject());
    engine_.destroy(&wheel->gameObject());
    engine_.destroy(&state->gameObject());
    engine_.tick();
  }
}

}  // namespace
