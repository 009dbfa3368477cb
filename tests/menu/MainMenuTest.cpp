#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/core/GameOption.h"
#include "game/core/PlayerSaver.h"

using menutest::MenuFixture;

namespace {

const std::string kMusicOn = "Sprites/UI/icon_music_on";
const std::string kMusicOff = "Sprites/UI/icon_music_off";
const std::string kSoundOn = "Sprites/UI/icon_sound_on";
const std::string kSoundOff = "Sprites/UI/icon_sound_off";

class Menu : public MenuFixture {
 protected:
  // A snapshot as the rules write it while a game is played.
  void saveGame(int level, int score, int carried) {
    store_.setInt(PlayerSaver::CANLOADGAME, 1);
    store_.setInt(PlayerSaver::LASTLEVEL, level);
    store_.setInt(PlayerSaver::LASTSCORD, score);
    store_.setInt(PlayerSaver::LASTBULLNUM, carried);
    store_.setInt(PlayerSaver::LASTBOOMTIME, 1);
    store_.setInt(PlayerSaver::LASTBULLTIME, 0);
    store_.setInt(PlayerSaver::LASTLASERTIME, 1);
    store_.setInt(PlayerSaver::LASTGUNTIME, 2);
    store_.setInt(PlayerSaver::LASTUSEBULLTIME, 3);
  }

  void expectNewSessionCounters() {
    EXPECT_EQ(state()->bonusBull, 2);
    EXPECT_EQ(state()->CanGetInfiniteBullNum, 2);
    EXPECT_EQ(state()->CanGetBoomNum, 2);
    EXPECT_EQ(state()->CanGetLaserNum, 2);
  }

  void expectPropStocks(int n) {
    EXPECT_EQ(stored(PlayerSaver::BOOMNUM), n);
    EXPECT_EQ(stored(PlayerSaver::INFINTEBULLNUM), n);
    EXPECT_EQ(stored(PlayerSaver::LASERNUM), n);
  }

  // The scene change asked for by the menu happens at the end of the next tick.
  void expectGameSceneOpens() {
    EXPECT_TRUE(engine_.sceneLoadPending());
    engine_.tick();
    EXPECT_EQ(engine_.sceneName(), "Menu");
    ASSERT_NE(state(), nullptr) << "the game state survives the change";
  }
};

TEST_F(Menu, AFreshInstallShowsBothTogglesOnPlaysTheMusicAndStartsANewGame) {
  openMenu();
  ASSERT_NE(menu(), nullptr);
  ASSERT_NE(state(), nullptr);
  ASSERT_NE(sound(), nullptr);
  EXPECT_EQ(menu()->BGMImage->sprite, kMusicOn);
  EXPECT_EQ(menu()->soundImage->sprite, kSoundOn);
  eng::AudioSource& music = *sound()->audioSource;
  ASSERT_NE(music.clip(), nullptr);
  EXPECT_EQ(music.clip()->name(), "Bgm");
  EXPECT_TRUE(music.isPlaying());

  // The menu scene's own start-up left one of each prop. A run left behind (by HOME, say)
  // does not leak into a new game: it starts where a return to the menu would.
  expectPropStocks(1);
  state()->Level = 3;
  state()->Secord = 40;
  EXPECT_EQ(shown("YesKeep"), nullptr) << "no saved game: the continue control is hidden";
  ASSERT_TRUE(press("StartGame"));
  EXPECT_EQ(shown("KeepPop"), nullptr);
  expectPropStocks(4);
  expectNewSessionCounters();
  EXPECT_EQ(state()->Level, 0);
  EXPECT_EQ(state()->Secord, 0);
  expectGameSceneOpens();
  EXPECT_EQ(state()->Level, 0);
}

TEST_F(Menu, ASavedGameIsOfferedOnceAndContinuesOneLevelShortOfTheSnapshot) {
  struct Case {
    int savedLevel;
    bool reliveStored;  // CANRELIVE written by the snapshot, or missing
    int expectedLevel;
    bool expectedRelive;
  };
  for (const Case& c : std::vector<Case>{{7, true, 6, true}, {0, false, -1, false}}) {
    SCOPED_TRACE("saved level " + std::to_string(c.savedLevel));
    saveGame(c.savedLevel, 120, 12);
    if (c.reliveStored) store_.setInt(PlayerSaver::CANRELIVE, 1);
    openMenu();

    ASSERT_TRUE(press("StartGame"));
    ASSERT_NE(shown("KeepPop"), nullptr);
    EXPECT_NE(shown("YesKeep"), nullptr);
    EXPECT_EQ(stored(PlayerSaver::CANLOADGAME), 0) << "the offer is made once per saved game";
    EXPECT_FALSE(engine_.sceneLoadPending()) << "the pop-up waits for the player";

    ASSERT_TRUE(press("YesKeep"));
    EXPECT_EQ(state()->Level, c.expectedLevel);
    EXPECT_EQ(state()->Secord, 120);
    EXPECT_EQ(state()->BullNum, 12);
    EXPECT_EQ(state()->getGunTimes, 2);
    EXPECT_EQ(state()->getBullTimes, 3);
    EXPECT_EQ(state()->canRelive, c.expectedRelive);
    // The refill counters of the snapshot are overruled by the new session's.
    expectNewSessionCounters();
    expectPropStocks(1);
    expectGameSceneOpens();
    EXPECT_EQ(state()->Level, c.expectedLevel);

    store_.deleteAll();
    state()->BackToMain();
    engine_.tick();
  }
}

TEST_F(Menu, DecliningTheSavedGameStartsANewOneAndTheOfferIsNotMadeAgain) {
  saveGame(5, 80, 9);
  openMenu();
  ASSERT_TRUE(press("StartGame"));
  ASSERT_TRUE(press("NoKeep"));
  EXPECT_EQ(shown("KeepPop"), nullptr);
  expectPropStocks(4);
  expectNewSessionCounters();
  EXPECT_EQ(state()->Level, 0) << "nothing of the snapshot is restored";
  EXPECT_EQ(state()->Secord, 0);
  expectGameSceneOpens();

  // Back in the menu with the snapshot's keys still stored but the offer spent.
  reopenMenu();
  ASSERT_EQ(engine_.sceneName(), "Main");
  ASSERT_TRUE(press("StartGame"));
  EXPECT_EQ(shown("KeepPop"), nullptr);
  EXPECT_TRUE(engine_.sceneLoadPending());
}

TEST_F(Menu, LeavingTheOfferUnansweredStillSpendsIt) {
  saveGame(5, 80, 9);
  openMenu();
  ASSERT_TRUE(press("StartGame"));
  ASSERT_NE(shown("KeepPop"), nullptr);
  reopenMenu();
  ASSERT_TRUE(press("StartGame"));
  EXPECT_EQ(shown("KeepPop"), nullptr);
  expectPropStocks(4);
  expectGameSceneOpens();
}

TEST_F(Menu, TheMusicToggleStopsAndRestartsTheMusicAndStoresItsFlag) {
  openMenu();
  ASSERT_TRUE(press("ShowSetting"));
  ASSERT_NE(shown("SettingPop"), nullptr);
  eng::AudioSource& music = *sound()->audioSource;

  ASSERT_TRUE(press("ChangeBGMSound"));
  EXPECT_FALSE(sound()->canPlayBackGround);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(music.clip(), nullptr);
  EXPECT_EQ(menu()->BGMImage->sprite, kMusicOff);
  EXPECT_EQ(stored(PlayerSaver::MUSIC), 0);

  ASSERT_TRUE(press("ChangeBGMSound"));
  EXPECT_TRUE(sound()->canPlayBackGround);
  ASSERT_NE(music.clip(), nullptr);
  EXPECT_EQ(music.clip()->name(), "Bgm");
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(menu()->BGMImage->sprite, kMusicOn);
  EXPECT_EQ(stored(PlayerSaver::MUSIC), 1);
  // The sound toggle is a separate switch.
  EXPECT_EQ(menu()->soundImage->sprite, kSoundOn);
  EXPECT_EQ(stored(PlayerSaver::SOUND), -99);

  ASSERT_TRUE(press("MissSetting"));
  EXPECT_EQ(shown("SettingPop"), nullptr);
}

TEST_F(Menu, TheSoundToggleSilencesTheTouchSoundAndStoresItsFlag) {
  openMenu();
  auto* audio = engine_.system<eng::AudioSystem>();
  ASSERT_TRUE(audio && audio->available()) << "the dummy audio driver should open";
  ASSERT_TRUE(press("ShowSetting"));

  ASSERT_TRUE(press("ChangeSound"));
  EXPECT_FALSE(sound()->canPlayOnShot);
  EXPECT_EQ(menu()->soundImage->sprite, kSoundOff);
  EXPECT_EQ(stored(PlayerSaver::SOUND), 0);
  EXPECT_TRUE(sound()->audioSource->isPlaying()) << "the music plays on";

  const int before = audio->effectsPlaying();
  engine_.system<eng::Input>()->queueTap(engine_.time().frameCount, {270.0f, 900.0f});
  engine_.runTicks(2);
  EXPECT_EQ(audio->effectsPlaying(), before) << "a touch with sound off makes no sound";

  ASSERT_TRUE(press("ChangeSound"));
  EXPECT_TRUE(sound()->canPlayOnShot);
  EXPECT_EQ(menu()->soundImage->sprite, kSoundOn);
  EXPECT_EQ(stored(PlayerSaver::SOUND), 1);
}

TEST_F(Menu, StoredTogglesSetTheIconsAndTheMusicAtStartUp) {
  struct Case {
    int music, sound;
    const std::string& musicIcon;
    const std::string& soundIcon;
  };
  for (const Case& c : std::vector<Case>{{0, 1, kMusicOff, kSoundOn},
                                         {1, 0, kMusicOn, kSoundOff},
                                         {0, 0, kMusicOff, kSoundOff},
                                         {2, 2, kMusicOn, kSoundOn}}) {
    SCOPED_TRACE("MUSIC " + std::to_string(c.music) + ", SOUND " + std::to_string(c.sound));
    store_.setInt(PlayerSaver::MUSIC, c.music);
    store_.setInt(PlayerSaver::SOUND, c.sound);
    GameOption::Publish();  // as the app hands the saved toggles over at start-up
    reopenMenu();
    ASSERT_EQ(engine_.sceneName(), "Main");
    EXPECT_EQ(menu()->BGMImage->sprite, c.musicIcon);
    EXPECT_EQ(menu()->soundImage->sprite, c.soundIcon);
    EXPECT_EQ(sound()->audioSource->isPlaying(), c.music != 0);
  }
}

// Where a touch at these screen pixels lands in the world: the camera sees 19.2 units across
// the 960-pixel height, 50 pixels a unit, centred on the origin.
glm::vec2 worldOf(glm::vec2 pixels) {
  return {(pixels.x - 270.0f) / 50.0f, (480.0f - pixels.y) / 50.0f};
}

std::vector<eng::GameObject*> liveHoles(eng::Engine& engine) {
  std::vector<eng::GameObject*> out;
  for (eng::ParticleSystem* p : engine.findObjectsOfType<eng::ParticleSystem>()) {
    if (p->gameObject().name == "BullHole" && !p->gameObject().transform().parent()) {
      out.push_back(&p->gameObject());
    }
  }
  return out;
}

TEST_F(Menu, ATouchOnTheBackdropShowsABulletHoleUnderTheFingerThatGoesAway) {
  openMenu();
  auto* audio = engine_.system<eng::AudioSystem>();
  ASSERT_TRUE(audio && audio->available());
  const glm::vec2 touch{135.0f, 240.0f};
  const int before = audio->effectsPlaying();
  engine_.system<eng::Input>()->queueTap(engine_.time().frameCount, touch);
  engine_.tick();

  std::vector<eng::GameObject*> holes = liveHoles(engine_);
  ASSERT_EQ(holes.size(), 1u);
  const glm::vec3 at = holes[0]->transform().position();
  EXPECT_NEAR(at.x, worldOf(touch).x, 1e-3);
  EXPECT_NEAR(at.y, worldOf(touch).y, 1e-3);
  EXPECT_NEAR(at.z, 0.0f, 1e-3) << "at the menu's own depth";
  EXPECT_TRUE(holes[0]->getComponent<eng::ParticleSystem>()->isPlaying());
  EXPECT_GT(holes[0]->getComponent<eng::ParticleSystem>()->particleCount(), 0);
  EXPECT_EQ(audio->effectsPlaying(), before + 1) << "the touch plays Sound/button";
  EXPECT_NE(sound()->Get("Sound/button"), nullptr);
  EXPECT_FALSE(engine_.sceneLoadPending());

  // Holding the finger down is one press, not one per frame.
  engine_.runTicks(10);
  EXPECT_EQ(liveHoles(engine_).size(), 1u);
  // The copy goes when its effect's time is up; the template stays for the next touch.
  engine_.runTicks(static_cast<int>(menu()->bullHole->duration * 120.0f) + 2);
  EXPECT_TRUE(liveHoles(engine_).empty());
  ASSERT_NE(menu()->bullHole.get(), nullptr);
  EXPECT_FALSE(menu()->bullHole->gameObject().activeSelf());
}

// Dark pixels within `radius` of a point of the drawn menu.
int darkAround(eng::Engine& engine, glm::vec2 at, int radius) {
  auto* render = engine.system<eng::RenderSystem>();
  render->draw();
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  EXPECT_TRUE(render->readPixels(pixels, w, h));
  int dark = 0;
  for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y) {
    for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x) {
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * w + x];
      const int sum = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
      if (sum < 120) ++dark;
    }
  }
  return dark;
}

TEST_F(Menu, TheBulletHoleIsAHoleAPlayerSees) {
  testsupport::openScreen(engine_, kWidth, kHeight);
  openMenu();
  // On the stage below the buttons, away from every label and outline.
  const glm::vec2 touch{270.0f, 920.0f};
  const int before = darkAround(engine_, touch, 40);
  engine_.system<eng::Input>()->queueTap(engine_.time().frameCount, touch);
  engine_.runTicks(3);
  // A dark pit of some 25 px across, not a glint.
  EXPECT_GT(darkAround(engine_, touch, 40) - before, 400);
}

TEST_F(Menu, ATouchOnAButtonShootsAndPressesIt) {
  openMenu();
  eng::Camera* camera = engine_.system<eng::RenderSystem>()->mainCamera();
  ASSERT_NE(camera, nullptr);
  // The middle of the start button, in touch pixels (from the top left).
  const eng::UiRectArea button = shown("StartGame")->getComponent<eng::UiRect>()->screenRect();
  const glm::vec2 touch = button.center();
  engine_.system<eng::Input>()->queueTap(engine_.time().frameCount, touch);
  engine_.tick();
  ASSERT_EQ(liveHoles(engine_).size(), 1u);
  const glm::vec3 at = liveHoles(engine_)[0]->transform().position();
  EXPECT_NEAR(at.x, worldOf(touch).x, 1e-3);
  EXPECT_NEAR(at.y, worldOf(touch).y, 1e-3);
  EXPECT_EQ(stored(PlayerSaver::BOOMNUM), 1) << "a button clicks when the finger lifts";
  // The finger lifts over the button: its click, and the scene change at the end of that tick.
  engine_.tick();
  EXPECT_EQ(stored(PlayerSaver::BOOMNUM), 4);
  EXPECT_EQ(engine_.sceneName(), "Menu");
}

TEST_F(Menu, EveryControlIsFoundByNameAndCallsAnOperationOfTheMenu) {
  saveGame(2, 10, 3);
  openMenu();
  eng::LogCapture log;
  // Each control in the order a player reaches it; the rating page reaches no Java side on
  // Linux and must do nothing at all, and the leaderboard is the player's own list there.
  for (const char* name : {"GetSecord", "CloseRanks", "Rate", "ShowSetting", "ChangeSound",
                           "ChangeBGMSound", "MissSetting", "StartGame", "YesKeep"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(press(name));
  }
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
  EXPECT_EQ(state()->Level, 1);
}

TEST_F(Menu, TheSmokeRoutineShowsNineFramesThenStops) {
  openMenu();
  MainUI& ui = *menu();
  ASSERT_NE(ui.BullSmokeImage.get(), nullptr);
  for (int i = 0; i < 9; ++i) ui.sprites.push_back("Smoke/" + std::to_string(i));
  ui.time = 0.25f;  // 30 ticks a frame
  ASSERT_TRUE(engine_.callOperation(ui, "BullSmokeTimer"));
  EXPECT_EQ(ui.BullSmokeImage->sprite, "Smoke/0");
  engine_.runTicks(30);
  EXPECT_EQ(ui.BullSmokeImage->sprite, "Smoke/1");
  engine_.runTicks(8 * 30 + 5);
  EXPECT_EQ(ui.BullSmokeImage->sprite, "Smoke/8");

  // Fewer frames than steps: the last one given stays; nothing reads past the list.
  ui.sprites.resize(3);
  ASSERT_TRUE(engine_.callOperation(ui, "BullSmokeTimer"));
  engine_.runTicks(9 * 30 + 5);
  EXPECT_EQ(ui.BullSmokeImage->sprite, "Smoke/2");
}

}  // namespace

namespace menutest {
namespace {

bool overlap(const eng::UiRectArea& a, const eng::UiRectArea& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

eng::UiRectArea screenRectOf(eng::Engine& engine, const std::string& path) {
  eng::GameObject* root = engine.find("MainUI");
  eng::Transform* t = root ? root->transform().find(path) : nullptr;
  const auto* rect = t ? t->gameObject().getComponent<eng::UiRect>() : nullptr;
  return rect ? rect->screenRect() : eng::UiRectArea{};
}

TEST_F(Menu, PopUpsAndTheQuitNoticeLeaveThePlayButtonAndTheLabelsWhole) {
  openMenu();
  engine_.tick();
  const eng::UiRectArea play = screenRectOf(engine_, "StartGame");
  ASSERT_GT(play.size.y, 0.0f);
  struct Case {
    const char* shown;
    const char* covers;  // what it must not cut across
  } cases[] = {
      {"SettingPop/Panel", "StartGame"},         {"KeepPop/Panel", "StartGame"},
      {"RanksPop/Panel", "StartGame"},           {"QuitNotice", "GetSecordSlot/Caption"},
      {"QuitNotice", "ShowSettingSlot/Caption"}, {"QuitNotice", "RateSlot/Caption"},
  };
  eng::GameObject* root = engine_.find("MainUI");
  ASSERT_NE(root, nullptr);
  for (const Case& c : cases) {
    const std::string shown = c.shown;
    eng::GameObject& pop = root->transform().find(shown.substr(0, shown.find('/')))->gameObject();
    pop.setActive(true);
    engine_.tick();
    const eng::UiRectArea a = screenRectOf(engine_, c.shown);
    pop.setActive(false);
    const eng::UiRectArea b = screenRectOf(engine_, c.covers);
    ASSERT_GT(a.size.y, 0.0f) << c.shown;
    ASSERT_GT(b.size.y, 0.0f) << c.covers;
    EXPECT_FALSE(overlap(a, b)) << c.shown << " cuts across " << c.covers;
  }

  // Every button of a pop-up stands clear of its card's border.
  for (const char* pop : {"SettingPop", "KeepPop", "RanksPop"}) {
    eng::GameObject& top = root->transform().find(pop)->gameObject();
    top.setActive(true);
    engine_.tick();
    const eng::UiRectArea card = screenRectOf(engine_, std::string(pop) + "/Panel");
    for (eng::Button* button : top.getComponentsInChildren<eng::Button>()) {
      const eng::UiRectArea b = button->gameObject().getComponent<eng::UiRect>()->screenRect();
      const float margin = std::min({b.min.x - card.min.x, b.min.y - card.min.y,
                                     card.max().x - b.max().x, card.max().y - b.max().y});
      EXPECT_GE(margin, 24.0f) << pop << "/" << button->gameObject().name;
    }
    top.setActive(false);
  }
}

}  // namespace
}  // namespace menutest
