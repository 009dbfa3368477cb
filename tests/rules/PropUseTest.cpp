// The rules' one decision on a prop's button: use one from the stock, offer one, or nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "game/core/PlayerSaver.h"

using rulestest::HudCallsFixture;
using rulestest::stage;
using Prop = GameRule::Prop;
using PropUse = GameRule::PropUse;

namespace {

const std::string& keyOf(Prop prop) {
  switch (prop) {
    case Prop::Bomb:
      return PlayerSaver::BOOMNUM;
    case Prop::Infinite:
      return PlayerSaver::INFINTEBULLNUM;
    case Prop::Laser:
      break;
  }
  return PlayerSaver::LASERNUM;
}

class PropUseTest : public HudCallsFixture {};

TEST_F(PropUseTest, AStockedPropIsSpentAnEmptyOneOfferedWhileOffersLast) {
  makeScene({stage(10, 10)});
  rules->init();
  const struct Case {
    Prop prop;
    int stock;
    int offersTaken;
    bool ad;
    int bullets;
    PropUse use;
    int stockAfter;
  } cases[] = {
      {Prop::Bomb, 2, 0, false, 12, PropUse::Used, 1},
      {Prop::Laser, 1, 2, true, 12, PropUse::Used, 0},
      {Prop::Infinite, 1, 0, true, 12, PropUse::Used, 0},
      // Bullets that never run out are no use where none are left, or none are counted.
      {Prop::Infinite, 1, 0, true, 0, PropUse::None, 1},
      {Prop::Infinite, 1, 0, true, -1, PropUse::None, 1},
      {Prop::Bomb, 0, 0, true, 12, PropUse::Offer, 0},
      {Prop::Bomb, 0, 1, true, 12, PropUse::Offer, 0},
      // Two offers of a prop a game, and only with a video to show.
      {Prop::Bomb, 0, 2, true, 12, PropUse::None, 0},
      {Prop::Laser, 0, 0, false, 12, PropUse::None, 0},
      {Prop::Infinite, 0, 0, true, 12, PropUse::Offer, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(GameRule::PropName(c.prop)) + " stock " + std::to_string(c.stock) +
                 " offers " + std::to_string(c.offersTaken) + " bullets " +
                 std::to_string(c.bullets));
    PlayerSaver::SaveInt(keyOf(c.prop), c.stock);
    state->CanGetBoomNum = state->CanGetInfiniteBullNum = state->CanGetLaserNum = c.offersTaken;
    state->isInfinite = false;
    rules->adAvailable = c.ad;
    rules->BullNum = c.bullets;
    EXPECT_EQ(rules->UseProp(c.prop), c.use);
    EXPECT_EQ(PlayerSaver::GetInt(keyOf(c.prop)), c.stockAfter);
    // Infinite bullets, once used, bank the level's count.
    const bool infiniteStarted = c.use == PropUse::Used && c.prop == Prop::Infinite;
    EXPECT_EQ(state->isInfinite, infiniteStarted);
    if (infiniteStarted) {
      EXPECT_EQ(rules->BullNum, -1);
      EXPECT_EQ(state->BullNum, c.bullets);
    }
  }
}

TEST_F(PropUseTest, AGainedPropAddsToTheStockAndAnOfferCountsAgainstItsLimit) {
  makeScene({stage(10, 10)});
  for (const Prop prop : {Prop::Bomb, Prop::Infinite, Prop::Laser}) {
    SCOPED_TRACE(GameRule::PropName(prop));
    PlayerSaver::SaveInt(keyOf(prop), 0);
    state->CanGetBoomNum = state->CanGetInfiniteBullNum = state->CanGetLaserNum = 0;
    rules->GainProp(prop, false);
    EXPECT_EQ(PlayerSaver::GetInt(keyOf(prop)), 1);
    rules->GainProp(prop, true);
    EXPECT_EQ(PlayerSaver::GetInt(keyOf(prop)), 2);
    EXPECT_EQ(state->CanGetBoomNum + state->CanGetInfiniteBullNum + state->CanGetLaserNum, 1);
  }
}

}  // namespace
