// The gun offer played through the real scenes: the new-gun button after enough levels with the
// hand gun, the pop-up, the gun in the player's hand with its allowance, and the hand gun back
// with the notice once the allowance is spent.
#include <gtest/gtest.h>

#include <string>

#include "GameFlowFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LevelUI.h"
#include "game/weapons/GunBase.h"
#include "game/weapons/Win94Gun.h"

namespace scenetest {
namespace {

class GunOffer : public GameFlow {
 protected:
  LevelUI* hud() { return engine().findObjectOfType<LevelUI>(); }
  GunBase* gunInHand() { return player() ? player()->gunShoot.get() : nullptr; }
  std::string gunPathInHand() {
    const GunBase* g = gunInHand();
    return g ? g->GunPath : "<none>";
  }
};

TEST_F(GunOffer, TakeTheOfferedGunSpendItsAllowanceAndGetTheHandGunBack) {
  openMain();
  ASSERT_TRUE(press("StartGame"));
  ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
  // As in a game where the hand gun has been played for more than four levels since the last
  // special gun.
  state()->useHandGunTimes = 7;
  // Only the lever rifle can be drawn, so the test knows what it is given.
  for (auto* rows : {&state()->date.stagetables, &rule()->date.stagetables}) {
    for (auto& row : *rows) row.gunRate = "win94,100";
  }
  ASSERT_TRUE(enterPlay());
  ASSERT_EQ(gunPathInHand(), "Prefab/gun/handgun");

  // The new-gun button is up: the rewarded offer draws a gun and shows it, and play waits.
  ASSERT_TRUE(press("GetAdGun"));
  EXPECT_EQ(state()->getGunTimes, 1);
  EXPECT_TRUE(state()->isSpecialGun);
  ASSERT_TRUE(isActive("GunPop"));
  EXPECT_FALSE(isActive("GetAdGun"));
  EXPECT_EQ(player()->_gameStatus, GameStatus::Idle);
  LevelUI* ui = hud();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->GunTitle->text, "Win94");
  EXPECT_FALSE(ui->GunDes->text.empty());
  EXPECT_EQ(ui->GunImage->sprite, "Sprites/Gun/win94");

  // Taken: the rifle is in the player's hand with its own allowance, and play goes on.
  ASSERT_TRUE(press("SetGun"));
  EXPECT_FALSE(isActive("GunPop"));
  ASSERT_NE(dynamic_cast<Win94Gun*>(gunInHand()), nullptr);
  EXPECT_EQ(gunPathInHand(), "Prefab/gun/win94");
  EXPECT_EQ(state()->useHandGunTimes, 0);
  const int allowance = gunInHand()->BullNum;
  EXPECT_EQ(rule()->SpeicaGunlBull, allowance);
  EXPECT_TRUE(playing());

  // Another gun turned down: the rifle stays in hand, still a special gun with its allowance.
  rule()->GetGun();
  ASSERT_TRUE(isActive("GunPop"));
  ASSERT_TRUE(press("CloseGunPop"));
  EXPECT_FALSE(isActive("GunPop"));
  EXPECT_TRUE(state()->isSpecialGun);
  EXPECT_EQ(gunPathInHand(), "Prefab/gun/win94");
  EXPECT_EQ(rule()->SpeicaGunlBull, allowance);
  EXPECT_TRUE(playing());

  // Spend the allowance on the disc, with bullets enough to keep the level alive.
  rule()->AddBull(allowance + 10);
  for (int shot = 0; shot < allowance; ++shot) {
    ASSERT_TRUE(shootDisc()) << "shot " << shot;
    // Every touch of the rifle fires its pair of bullets and counts once.
    ASSERT_EQ(rule()->SpeicaGunlBull, allowance - shot - 1);
  }
  EXPECT_FALSE(state()->isSpecialGun);
  EXPECT_TRUE(rule()->canShowGunExpired);
  EXPECT_EQ(gunPathInHand(), "Prefab/gun/win94") << "the spent gun stays until the next level";

  // Win the level; the next level starts with the notice and the hand gun.
  while (rule()->isGameing && rule()->BottleNum > 0) ASSERT_TRUE(shootTarget());
  ASSERT_TRUE(tickUntil([&] { return isActive("NextLevel"); }, 600));
  ASSERT_TRUE(enterPlay());
  EXPECT_EQ(state()->Level, 1);
  EXPECT_TRUE(isActive("GunExpired"));
  EXPECT_FALSE(rule()->canShowGunExpired);
  EXPECT_EQ(gunPathInHand(), "Prefab/gun/handgun");
  EXPECT_TRUE(engine().findObjectsOfType<Win94Gun>().empty()) << "the spent rifle left the hand";
}

TEST_F(GunOffer, TheTestGunControlShowsEveryGunInTurn) {
  openMain();
  ASSERT_TRUE(press("StartGame"));
  ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
  ASSERT_TRUE(enterPlay());
  LevelUI* ui = hud();
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(ui->guns.size(), 7u);
  const char* const kPaths[] = {"win94", "kar98", "awm", "shotgun", "m16", "thomson", "gatling"};
  for (int round = 0; round < 8; ++round) {
    ui->GetTestGun();
    ASSERT_NE(ui->offeredGun(), nullptr);
    EXPECT_EQ(ui->offeredGun()->GunPath, std::string("Prefab/gun/") + kPaths[round % 7]) << round;
    EXPECT_TRUE(isActive("GunPop"));
    EXPECT_FALSE(state()->isSpecialGun) << "showing a gun is not taking one";
  }
}

}  // namespace
}  // namespace scenetest
