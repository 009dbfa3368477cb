#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "CrashState.h"
#include "engine/core/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A writer killed at any moment must leave exactly one generation it saved (or was saving), never
// a mix of two and never a damaged file; the next writer picks up from that generation.
TEST(PreferenceStoreCrash, KilledWriterLeavesExactlyOneSavedGeneration) {
  testchild::TempDir dir;
  const fs::path file = eng::PreferenceStore::fileIn(dir.path() / "data");

  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> savesBeforePause(0, 3);
  std::uniform_int_distribution<int> pauseMicroseconds(0, 3000);
  constexpr int kRounds = 100;
  int onDisk = 0;
  int killedBetweenSaveAndReport = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    testchild::Child writer(PREFS_CRASH_WRITER, file.string());
    ASSERT_EQ(testchild::numberAfter(writer.readLine(), "ready"), onDisk);
    int reported = onDisk;
    auto takeSaved = [&](const std::string& line) {
      int saved = testchild::numberAfter(line, "saved");
      EXPECT_EQ(saved, reported + 1) << line;
      reported = saved;
    };
    // Waiting for a few saves first makes every round but the quick ones land inside the save
    // loop, whatever the disk's speed; the pause then picks the moment within a save.
    for (int wait = savesBeforePause(random); wait > 0; --wait) takeSaved(writer.readLine());
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicroseconds(random)));
    int status = writer.killAndWait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;
    for (std::string line = writer.readLine(); !line.empty(); line = writer.readLine()) {
      takeSaved(line);
    }
    ASSERT_FALSE(HasFailure());

    eng::LogCapture log;
    eng::PreferenceStore store(file);
    ASSERT_EQ(log.count(eng::LogLevel::Warning), 0) << "the file was damaged";
    ASSERT_TRUE(eng::PreferenceStore::setAsideCopies(file).empty());
    const int generation = store.getInt(crash_state::kGenerationKey, 0);
    // The save in flight when the kill came may or may not have landed; nothing else may show.
    ASSERT_TRUE(generation == reported || generation == reported + 1)
        << "found generation " << generation << ", last reported " << reported;
    ASSERT_EQ(store.snapshot(), crash_state::expected(generation));
    if (generation == reported + 1) ++killedBetweenSaveAndReport;
    onDisk = generation;
  }
  RecordProperty("generations", onDisk);
  RecordProperty("killed_between_save_and_report", killedBetweenSaveAndReport);
}

}  // namespace
