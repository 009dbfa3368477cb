// The level jump and the test gun are a designer's: a run with the designer's controls shows
// them in the level's settings, a player's run never does.
#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "engine/ui/Text.h"
#include "game/tools/DesignerControls.h"
#include "game/ui/LevelUI.h"

namespace scenetest {
namespace {

class DesignerRun : public GameFlow {
 protected:
  LevelUI* ui() { return dynamic_cast<LevelUI*>(rule()->hud()); }
  void startGame(bool designer) {
    openMain();
    if (designer) {
      eng::GameObject* tool = engine().createObject("DesignerControls");
      tool->addComponent<DesignerControls>()->level = 7;
      engine().setDontDestroyOnLoad(tool);
    }
    ASSERT_TRUE(press("StartGame"));
    ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
    ASSERT_TRUE(enterPlay());
    ASSERT_TRUE(press("ShowSetting"));
  }
};

TEST_F(DesignerRun, APlayersSettingsHaveNoLevelJumpOrTestGun) {
  startGame(false);
  ASSERT_TRUE(isActive("SettingPop"));
  EXPECT_FALSE(isActive("LevelJump"));
  EXPECT_FALSE(eng::ScriptRunner::press(engine(), "ChangeLevel"));
  EXPECT_FALSE(eng::ScriptRunner::press(engine(), "GetTestGun"));
}

TEST_F(DesignerRun, ADesignersSettingsJumpToTheGivenLevelAndOfferTheTestGun) {
  startGame(true);
  ASSERT_TRUE(isActive("LevelJump"));
  EXPECT_EQ(ui()->Input->text, "7");
  ASSERT_TRUE(press("GetTestGun"));
  EXPECT_TRUE(tickUntil([&] { return isActive("GunPop"); }, 120)) << "the gun offer opens";
  ASSERT_TRUE(press("CloseGunPop"));
  ASSERT_TRUE(press("ShowSetting"));
  ASSERT_TRUE(press("ChangeLevel"));
  ASSERT_TRUE(press("MissSetting"));
  ASSERT_TRUE(tickUntil([&] { return isActive("NextLevel"); }, 600));
  EXPECT_EQ(ui()->NextLevelText->text, "Level 7");
  ASSERT_TRUE(enterPlay());
  EXPECT_EQ(state()->Level, 6) << "the seventh row of the table";
}

}  // namespace
}  // namespace scenetest
