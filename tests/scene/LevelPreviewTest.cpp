// A designer's preview: a level drawn as the player meets it, frozen before any play, and a
// numbered contact sheet of several levels.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <filesystem>
#include <string>

#include "GameFlowFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Text.h"
#include "game/tools/LevelPreview.h"
#include "game/wheel/Roulette.h"
#include "game/wheel/Target.h"

namespace scenetest {
namespace {

class Preview : public GameFlow {
 protected:
  LevelPreview* makePreview(int level, bool sheet, int last = 0) {
    eng::GameObject* tool = engine().createObject("LevelPreview");
    auto* preview = tool->addComponent<LevelPreview>();
    preview->level = level;
    preview->lastLevel = last;
    preview->sheet = sheet;
    preview->output = picture();
    engine().setDontDestroyOnLoad(tool);
    return preview;
  }
  bool run(LevelPreview& preview) {
    engine().loadSceneNow("Main");
    return tickUntil([&] { return preview.done(); }, 4000);
  }
  std::filesystem::path picture() { return dir().string() + ".png"; }
  glm::ivec2 pictureSize() {
    SDL_Surface* s = IMG_Load(picture().string().c_str());
    if (!s) return {0, 0};
    const glm::ivec2 size{s->w, s->h};
    SDL_FreeSurface(s);
    return size;
  }
  ~Preview() override { std::filesystem::remove(picture()); }
};

TEST_F(Preview, ABossLevelIsDrawnAsThePlayerMeetsItWithoutAShotFired) {
  // Level 10 of the shipped table is a boss row.
  LevelPreview* preview = makePreview(10, false);
  ASSERT_TRUE(run(*preview));
  EXPECT_TRUE(preview->ok());
  EXPECT_EQ(engine().exitCode(), 0);
  EXPECT_EQ(pictureSize(), glm::ivec2(kWidth, kHeight));

  EXPECT_TRUE(engine().paused()) << "frozen at its first playing frame";
  EXPECT_EQ(state()->Level, 9);
  EXPECT_EQ(rule()->StageRow(9).type, GameRule::kBossLayout);
  // Every target of the row is on the wheels, none broken, no bullet spent.
  const auto targets = engine().findObjectsOfType<Target>();
  EXPECT_EQ(static_cast<int>(targets.size()), rule()->BottleNum);
  EXPECT_GT(rule()->BottleNum, 0);
  EXPECT_EQ(rule()->BullNum, rule()->StageRow(9).getBullet + state()->bonusBull);
  eng::GameObject* number = engine().find("PreviewNumber");
  ASSERT_TRUE(number);
  EXPECT_EQ(number->getComponent<eng::Text>()->text, "10");
}

TEST_F(Preview, ASheetNumbersEachLevelInItsOwnCell) {
  LevelPreview* preview = makePreview(4, true, 6);
  ASSERT_TRUE(run(*preview));
  EXPECT_TRUE(preview->ok());
  // Three cells of 135 x 240 in one row, 8 pixels apart and around.
  EXPECT_EQ(pictureSize(), glm::ivec2(8 + 3 * (135 + 8), 8 + 240 + 8));
  EXPECT_EQ(state()->Level, 5);
}

TEST_F(Preview, ALevelOutsideTheTableFailsTheRun) {
  eng::LogCapture log;
  LevelPreview* preview = makePreview(100000, false);
  ASSERT_TRUE(run(*preview));
  EXPECT_FALSE(preview->ok());
  EXPECT_EQ(engine().exitCode(), 1);
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "level 100000 is not in the table"));
  EXPECT_FALSE(std::filesystem::exists(picture()));
}

}  // namespace
}  // namespace scenetest
