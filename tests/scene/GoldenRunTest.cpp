// One seeded autoplayed game, held to the hash of its event log: any change that alters play
// (the rules, the tables, the wheel, the guns, the bot, the random draws and their order)
// shows here at once, and is then either a fault to mend or a change made on purpose.
//
// Changing play on purpose: run this test, copy the hash its failure prints into kGoldenHash
// below, and say in the commit why play changed. To see what changed, write the log before and
// after your change with the command the failure prints and compare the two.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// Seed 7's game at the shipped tables, over the run's first 20 000 ticks.
constexpr const char* kGoldenHash = "3caae58715ca173e";
constexpr const char* kRun = "--headless --autoplay --seed 7 --ticks 20000";

// FNV-1a, 64 bits: small, fixed for good, and the same on every machine.
std::string fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

TEST(GoldenRunTest, TheSeededAutoplayGameLeavesTheStoredEventLog) {
  EXPECT_EQ(fnv1a(""), "cbf29ce484222325") << "the hash itself is FNV-1a as published";

  const auto dir = testsupport::processTempPath("wheelshot_golden_run");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto log = dir / "events.jsonl";
  const std::string game =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "game").string();
  const std::string args =
      std::string(kRun) + " --data-dir " + (dir / "data").string() + " --events " + log.string();
  const std::string command = game + " " + args + " > " + (dir / "out.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  std::ifstream in(log, std::ios::binary);
  const std::string events((std::istreambuf_iterator<char>(in)), {});
  // A run that logged nothing would hash the same whatever broke.
  ASSERT_NE(events.find("\"level_end\""), std::string::npos) << events;
  EXPECT_EQ(fnv1a(events), kGoldenHash)
      << "play changed. If on purpose, set kGoldenHash to the hash above and say why in the "
         "commit; the log is written by: game "
      << kRun << " --data-dir DIR --events FILE";
  std::filesystem::remove_all(dir);
}

}  // namespace
