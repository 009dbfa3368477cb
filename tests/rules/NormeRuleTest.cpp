#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "game/core/NormeRule.h"
#include "game/core/PlayerSaver.h"
#include "game/core/events/MissEvent.h"

namespace rulestest {
namespace {

// The second rule set on the rules' own scene: the same wheel, HUD and tables.
class NormeRuleTest : public RulesFixture {
 protected:
  void SetUp() override {
    makeScene({stage(10, 8), stage(-1, 5)}, {}, 0, 4);
    rule = engine_.createObject("NormeRule")->addComponent<NormeRule>();
    rule->UI = ui;
    rule->roulette = wheel;
    rule->date = state->date;
  }
  NormeRule* rule = nullptr;
};

TEST_F(NormeRuleTest, TheUnwrittenOperationsRaiseNotImplemented) {
  EXPECT_THROW(rule->InitLisenter(), NotImplementedError);
  EXPECT_THROW(rule->InitLevel(3), NotImplementedError);
  EXPECT_THROW(rule->CheckIsGameOver(), NotImplementedError);
  EXPECT_NO_THROW(rule->DestoryLisetner());
}

TEST_F(NormeRuleTest, InitStartsTheLevelAndWritesOnlyTheFirstFourSnapshotKeys) {
  const std::vector<std::string> untouched = {
      PlayerSaver::LASTBOOMTIME, PlayerSaver::LASTBULLTIME,    PlayerSaver::LASTLASERTIME,
      PlayerSaver::LASTGUNTIME,  PlayerSaver::LASTUSEBULLTIME, PlayerSaver::CANRELIVE};
  for (const std::string& key : untouched) PlayerSaver::SaveInt(key, 77);
  state->Secord = 321;
  state->useHandGunTimes = 1;

  rule->init();

  EXPECT_EQ(PlayerSaver::GetInt(PlayerSaver::CANLOADGAME), 1);
  EXPECT_EQ(PlayerSaver::GetInt(PlayerSaver::LASTSCORD), 321);
  EXPECT_EQ(PlayerSaver::GetInt(PlayerSaver::LASTLEVEL), 0);
  EXPECT_EQ(PlayerSaver::GetInt(PlayerSaver::LASTBULLNUM), 4);
  for (const std::string& key : untouched) EXPECT_EQ(PlayerSaver::GetInt(key), 77) << key;
  EXPECT_EQ(rule->BullNum, 4 + 8 + 2) << "carried + the row's + the bonus";
  EXPECT_EQ(state->useHandGunTimes, 2);
  EXPECT_EQ(rule->BottleNum, wheel->TargetCount());
  EXPECT_GT(rule->BottleNum, 0);
}

TEST_F(NormeRuleTest, TheExpiryNoticeWaitsForALimitedLevel) {
  rule->canShowGunExpired = true;
  state->Level = 1;  // unlimited bullets
  rule->init();
  EXPECT_EQ(rule->BullNum, -1);
  EXPECT_TRUE(rule->canShowGunExpired);
  state->Level = 0;
  rule->init();
  EXPECT_FALSE(rule->canShowGunExpired);
  EXPECT_TRUE(ui->GunExpired->activeSelf());
}

TEST_F(NormeRuleTest, AMissEndsTheComboAndNobodyListens) {
  rule->ContinuouNum = 25;
  Events::GameEvents::DispatchEvent(Events::MissEvent());
  EXPECT_EQ(rule->ContinuouNum, 25) << "resetCountinuo is subscribed by nobody";
  Events::MissEvent miss;
  rule->resetCountinuo(miss);
  EXPECT_EQ(rule->ContinuouNum, 0);
  // Without a rewarded video there is no keep-combo offer.
  EXPECT_EQ(state->LastContinueNum, 0);
}

}  // namespace
}  // namespace rulestest
