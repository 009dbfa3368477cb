#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "PlayState.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameTypes.h"
#include "game/core/GameProgress.h"
#include "game/core/PlayerSaver.h"

namespace {

namespace fs = std::filesystem;

// The saved level and whether every other saved field belongs to that same level's snapshot.
struct OnDisk {
  int level = 0;
  bool whole = true;
};

OnDisk readBack(const fs::path& file) {
  eng::Engine engine;
  eng::PreferenceStore store(file);
  engine.setPrefs(&store);
  OnDisk found;
  if (!PlayerSaver::GetBool(PlayerSaver::CANLOADGAME, false)) return found;
  GameInstance loaded;
  GameProgress::ContinueProgress(loaded);
  found.level = loaded.Level + 1;
  GameInstance expected;
  play_state::atLevel(expected, found.level);
  found.whole = loaded.Secord == expected.Secord && loaded.BullNum == expected.BullNum &&
                loaded.CanGetBoomNum == expected.CanGetBoomNum &&
                loaded.CanGetInfiniteBullNum == expected.CanGetInfiniteBullNum &&
                loaded.CanGetLaserNum == expected.CanGetLaserNum &&
                loaded.getGunTimes == expected.getGunTimes &&
                loaded.getBullTimes == expected.getBullTimes &&
                loaded.canRelive == expected.canRelive;
  engine.setPrefs(nullptr);
  return found;
}

// A player killed at any moment of play, 300 times over: each fresh start finds a whole
// snapshot, never a damaged file, and at most the level in play is lost.
TEST(PlayKill, KilledInPlayLosesAtMostTheLevelInPlay) {
  registerGameTypes();
  testchild::TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path file = eng::PreferenceStore::fileIn(data);

  std::mt19937 random(7);
  std::uniform_int_distribution<int> levelsBeforePause(0, 3);
  std::uniform_int_distribution<int> pauseMicroseconds(0, 6000);
  constexpr int kKills = 300;
  int onDisk = 0;
  int levelLost = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    testchild::Child player(PREFS_KILLED_PLAYER, data.string());
    // A continued game starts again at the level on disk.
    const int first = testchild::numberAfter(player.readLine(), "ready");
    ASSERT_EQ(first, std::max(onDisk, 1));
    int started = first - 1;
    auto takeStarted = [&](const std::string& line) {
      const int level = testchild::numberAfter(line, "level");
      EXPECT_EQ(level, started + 1) << line;
      started = level;
    };
    for (int wait = levelsBeforePause(random); wait > 0; --wait) takeStarted(player.readLine());
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicroseconds(random)));
    const int status = player.killAndWait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the player stopped on its own, status " << status;
    for (std::string line = player.readLine(); !line.empty(); line = player.readLine()) {
      takeStarted(line);
    }
    ASSERT_FALSE(HasFailure());

    eng::LogCapture log;
    const OnDisk found = readBack(file);
    ASSERT_EQ(log.count(eng::LogLevel::Warning), 0) << "the saved game was damaged";
    ASSERT_TRUE(eng::PreferenceStore::setAsideCopies(file).empty());
    ASSERT_TRUE(found.whole) << "level " << found.level << " is a mix of two snapshots";
    // The level in play (`started`) may be lost; one whose snapshot is taken as the kill comes
    // may have landed; nothing older than what the run began with.
    ASSERT_GE(found.level, std::max(onDisk, started - 1)) << "last started " << started;
    ASSERT_LE(found.level, started + 1) << "last started " << started;
    if (found.level < started) ++levelLost;
    onDisk = std::max(found.level, onDisk);
  }
  RecordProperty("kills", kKills);
  RecordProperty("levels_reached", onDisk);
  RecordProperty("kills_that_lost_the_level_in_play", levelLost);
}

}  // namespace
