#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"

#include "ProgressFixture.h"
#include "game/core/GameInstance.h"
#include "game/core/GameOption.h"
#include "game/core/GameProgress.h"
#include "game/core/PlayerSaver.h"
#include "game/services/GameSound.h"
#include "game/services/MobileHapticManager.h"

using progresstest::ProgressFixture;

namespace {

class Saver : public ProgressFixture {};

TEST_F(Saver, GetBoolReadsAnythingButZeroAsTrueAndMissingAsTheDefault) {
  EXPECT_TRUE(PlayerSaver::GetBool(PlayerSaver::MUSIC, true));
  EXPECT_FALSE(PlayerSaver::GetBool(PlayerSaver::CANRELIVE, false));
  struct Case {
    int stored;
    bool expected;
  } cases[] = {{0, false}, {1, true}, {2, true}, {-1, true}};
  for (const Case& c : cases) {
    store_.setInt(PlayerSaver::MUSIC, c.stored);
    EXPECT_EQ(PlayerSaver::GetBool(PlayerSaver::MUSIC, true), c.expected) << c.stored;
    EXPECT_EQ(PlayerSaver::GetBool(PlayerSaver::MUSIC, false), c.expected) << c.stored;
  }
  PlayerSaver::SaveBool(PlayerSaver::SOUND, false);
  EXPECT_EQ(store_.getInt("SOUND", 7), 0);
  PlayerSaver::SaveBool(PlayerSaver::SOUND, true);
  EXPECT_EQ(store_.getInt("SOUND", 7), 1);
  EXPECT_EQ(PlayerSaver::GetInt("never written"), 0);
}

TEST_F(Saver, OptionGettersAreTrueOnlyForAStoredOne) {
  // Missing keys give the defaults: everything on but the sleep setting.
  EXPECT_TRUE(GameOption::Music());
  EXPECT_TRUE(GameOption::Audio());
  EXPECT_TRUE(GameOption::Vibrate());
  EXPECT_FALSE(GameOption::SleepSetting());

  store_.setInt("music", 2);
  EXPECT_FALSE(GameOption::Music());
  EXPECT_TRUE(PlayerSaver::GetBool(GameOption::Prefs_Key_Music, false));
  store_.setInt("sleepsetting", 1);
  EXPECT_TRUE(GameOption::SleepSetting());
  // The menu's "MUSIC" toggle is a different key from the option "music".
  store_.setInt("MUSIC", 0);
  store_.setInt("music", 1);
  EXPECT_TRUE(GameOption::Music());
}

TEST_F(Saver, OptionSettersReachTheDiskAtOnceOtherWritesWaitForSave) {
  PlayerSaver::SaveInt(PlayerSaver::BESTSCORD, 321);
  GameOption::Vibrate(false);
  GameOption::Audio(true);
  eng::PreferenceStore reopened(store_.path());
  EXPECT_EQ(reopened.getInt("vibrate", 9), 0);
  EXPECT_EQ(reopened.getInt("audio", 9), 1);
  // The option's save also wrote what was pending: the store saves all or nothing.
  EXPECT_EQ(reopened.getInt("BESTSCORD", 9), 321);

  PlayerSaver::SaveInt(PlayerSaver::LASERNUM, 3);
  eng::PreferenceStore again(store_.path());
  EXPECT_FALSE(again.hasKey("LASERNUM"));
}

// The sound player and the haptics read no store: what they obey is handed over, all of it as
// stored when the store opens, and each switch again as it changes.
TEST_F(Saver, TheServicesGetTheSwitchesAsStoredAndAsTheyChange) {
  // Each read as its own getter reads it: an option is on for a stored 1 only, a toggle for
  // anything but 0.
  store_.setInt("music", 2);
  store_.setInt("audio", 0);
  store_.setInt("vibrate", 0);
  store_.setInt(PlayerSaver::MUSIC, 0);
  store_.setInt(PlayerSaver::SOUND, 5);
  GameOption::Publish();
  const auto expect = [](bool music, bool effects, bool musicToggle, bool soundToggle,
                         bool vibrate) {
    EXPECT_EQ(GameSound::switches.music, music);
    EXPECT_EQ(GameSound::switches.effects, effects);
    EXPECT_EQ(GameSound::switches.musicToggle, musicToggle);
    EXPECT_EQ(GameSound::switches.soundToggle, soundToggle);
    EXPECT_EQ(MobileHapticManager::enabled, vibrate);
  };
  expect(false, false, false, true, false);

  GameOption::Music(true);
  expect(true, false, false, true, false);
  GameOption::Audio(true);
  GameOption::Vibrate(true);
  expect(true, true, false, true, true);
  GameOption::MusicToggle(true);
  GameOption::SoundToggle(false);
  expect(true, true, true, false, true);
  EXPECT_EQ(store_.getInt(PlayerSaver::MUSIC, 9), 1);
  EXPECT_EQ(store_.getInt(PlayerSaver::SOUND, 9), 0);

  // A player made now starts with the toggles as they stand.
  auto* sound = engine_.createObject("sound")->addComponent<GameSound>();
  EXPECT_TRUE(sound->canPlayBackGround);
  EXPECT_FALSE(sound->canPlayOnShot);
}

TEST_F(Saver, SnapshotAndContinueReplayTheSavedLevel) {
  auto* object = engine_.createObject("state");
  auto* state = object->addComponent<GameInstance>();
  state->Level = 7;
  state->BullNum = 12;
  state->Secord = 450;
  state->CanGetBoomNum = 1;
  state->CanGetInfiniteBullNum = 0;
  state->CanGetLaserNum = 2;
  state->getGunTimes = 1;
  state->getBullTimes = 3;
  state->canRelive = false;
  GameProgress::SaveProgress(*state);

  const std::pair<const std::string&, int> saved[] = {
      {PlayerSaver::CANLOADGAME, 1},     {PlayerSaver::LASTSCORD, 450},
      {PlayerSaver::LASTLEVEL, 7},       {PlayerSaver::LASTBULLNUM, 12},
      {PlayerSaver::LASTBOOMTIME, 1},    {PlayerSaver::LASTBULLTIME, 0},
      {PlayerSaver::LASTLASERTIME, 2},   {PlayerSaver::LASTGUNTIME, 1},
      {PlayerSaver::LASTUSEBULLTIME, 3}, {PlayerSaver::CANRELIVE, 0},
  };
  for (const auto& [key, value] : saved) {
    EXPECT_TRUE(store_.hasKey(key)) << key;
    EXPECT_EQ(store_.getInt(key, -99), value) << key;
  }
  EXPECT_EQ(store_.getInt("Last time Level", -1), 7);  // the literal the saved games use

  auto* fresh = engine_.createObject("fresh")->addComponent<GameInstance>();
  GameProgress::ContinueProgress(*fresh);
  // One level short: the next-level step starts level 7 with 12 + its bullets + 2.
  EXPECT_EQ(fresh->Level, 6);
  EXPECT_EQ(fresh->BullNum, 12);
  EXPECT_EQ(fresh->Secord, 450);
  EXPECT_EQ(fresh->CanGetBoomNum, 1);
  EXPECT_EQ(fresh->CanGetInfiniteBullNum, 0);
  EXPECT_EQ(fresh->CanGetLaserNum, 2);
  EXPECT_EQ(fresh->getGunTimes, 1);
  EXPECT_EQ(fresh->getBullTimes, 3);
  EXPECT_FALSE(fresh->canRelive);

  store_.setInt(PlayerSaver::CANRELIVE, 1);
  GameProgress::ContinueProgress(*fresh);
  EXPECT_TRUE(fresh->canRelive);
  store_.deleteKey(PlayerSaver::CANRELIVE);
  GameProgress::ContinueProgress(*fresh);
  EXPECT_FALSE(fresh->canRelive) << "a missing CANRELIVE gives no keep-playing offer";
}

// A value in range for the file but impossible for a game (an edited or damaged save) is reset
// with a warning, so the sums play makes on it cannot overflow.
TEST_F(Saver, ImpossibleSavedValuesAreResetWithAWarning) {
  const struct {
    const std::string& key;
    int saved;
  } cases[] = {
      {PlayerSaver::LASTLEVEL, -2147483647 - 1},
      {PlayerSaver::LASTLEVEL, 2147483647},
      {PlayerSaver::LASTSCORD, -5},
      {PlayerSaver::LASTSCORD, 2147483647},
      {PlayerSaver::LASTBULLNUM, -50},
      {PlayerSaver::LASTBULLNUM, 2147483647},
      {PlayerSaver::LASTBOOMTIME, -1},
      {PlayerSaver::LASTUSEBULLTIME, 2147483647},
  };
  auto* fresh = engine_.createObject("fresh")->addComponent<GameInstance>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + " " + std::to_string(c.saved));
    store_.deleteAll();
    store_.setInt(PlayerSaver::LASTLEVEL, 7);
    store_.setInt(PlayerSaver::LASTSCORD, 450);
    store_.setInt(PlayerSaver::LASTBULLNUM, 12);
    store_.setInt(c.key, c.saved);
    eng::LogCapture log;
    GameProgress::ContinueProgress(*fresh);
    EXPECT_TRUE(log.contains(c.key)) << "no warning names the value";
    EXPECT_EQ(store_.getInt(c.key, -99), 0) << "the reset is what is saved from now on";
    // The other values stand.
    // A reset level continues from the first one; the other values stand.
    EXPECT_EQ(fresh->Level, &c.key == &PlayerSaver::LASTLEVEL ? -1 : 6);
    if (&c.key != &PlayerSaver::LASTSCORD) {
      EXPECT_EQ(fresh->Secord, 450);
    }
  }

  // The largest plausible values continue without a word.
  store_.setInt(PlayerSaver::LASTLEVEL, 100'000'000);
  store_.setInt(PlayerSaver::LASTSCORD, 1'000'000'000);
  eng::LogCapture quiet;
  GameProgress::ContinueProgress(*fresh);
  EXPECT_EQ(quiet.count(eng::LogLevel::Warning), 0);
  EXPECT_EQ(fresh->Level, 99'999'999);
  EXPECT_EQ(fresh->Secord, 1'000'000'000);
}

}  // namespace
