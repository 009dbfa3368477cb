// The game binary playing itself on the shipped tables, as analytics read it: the event log
// shows the guns it was offered, took and used up, and every level that ends has started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// Resolves the running test's own executable through the /proc link, so the game binary has to sit
// in the same folder as the test binary.
std::filesystem::path gameBinary() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "game";
}

TEST(GunAutoplay, TakesTheGunsItIsOfferedAndLogsTheirExpiry) {
  const auto dir = testsupport::processTempPath("wheelshot_gun_autoplay");
  // An ASSERT that fails returns before the removal at the end, so its files stay on disk;
  // clearing first keeps old saves and logs out of this run.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto events = dir / "ev.jsonl";
  const std::string command = gameBinary().string() + " --headless --autoplay --seed 7" +
                              " --data-dir " + (dir / "data").string() + " --events " +
                              events.string() + " > " + (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::ifstream in(events);
  std::vector<nlohmann::json> log;
  for (std::string line; std::getline(in, line);) {
    // With exceptions off, a malformed line comes back as a discarded value, and the next check
    // can print the line itself.
    auto e = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(e.is_discarded()) << line;
    log.push_back(e);
  }
  const std::set<std::string> names = {"win94", "kar98",   "awm",    "shotgun",
                                       "m16",   "thomson", "gatling"};
  int offers = 0, taken = 0, expired = 0;
  std::set<int> started;
  // The gun named by the latest gun_taken; a later take replaces it, and an expiry must name the
  // same gun.
  std::string held;
  for (const auto& e : log) {
    const std::string event = e["event"];
    if (event == "gun_offer") {
      ++offers;
      EXPECT_TRUE(names.count(e["gun"])) << e;
      EXPECT_GE(e["index"].get<int>(), 0);
      EXPECT_LE(e["index"].get<int>(), 6);
    } else if (event == "gun_taken") {
      ++taken;
      EXPECT_TRUE(names.count(e["gun"])) << e;
      EXPECT_GT(e["bullets"].get<int>(), 0) << e;
      held = e["gun"];
    } else if (event == "gun_expired") {
      ++expired;
      EXPECT_EQ(e["gun"], held) << "the gun that runs out is the one taken";
    } else if (event == "level_start") {
      // Filled in log order, so a level_end passes only if its level_start stands earlier in the
      // log.
      started.insert(e["level"].get<int>());
    } else if (event == "level_end") {
      EXPECT_TRUE(started.count(e["level"].get<int>())) << "no level_start before " << e;
    }
  }
  // The checks in the loop run only for events that occur; without these counts a log with no gun
  // events would pass.
  EXPECT_GT(offers, 0);
  EXPECT_GT(taken, 0);
  EXPECT_GT(expired, 0);
  EXPECT_LE(taken, offers);

  std::ifstream out(dir / "out.txt");
  // The empty braces make the end-of-stream iterator, so the whole output is read.
  const std::string text((std::istreambuf_iterator<char>(out)), {});
  EXPECT_NE(text.find("gun taken: "), std::string::npos) << text;
  EXPECT_NE(text.find("gun expired: "), std::string::npos) << text;
  std::filesystem::remove_all(dir);
}

}  // namespace
