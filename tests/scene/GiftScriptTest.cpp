// A scripted run of the game binary on a table whose first level is a ring of gift bottles:
// shoot one, open the gift, claim the prop, use it, and read the report and the event log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

std::filesystem::path gameBinary() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "game";
}

TEST(GiftScript, AGiftOpenedClaimedAndUsedShowsInTheSavedCountsAndTheLog) {
  const auto dir = testsupport::processTempPath("wheelshot_gift_script");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string fixtures = TEST_FIXTURES;
  const std::string command =
      gameBinary().string() + " --headless --seed 5 --ticks 1200 --data-dir " +
      (dir / "data").string() + " --assets " + fixtures + "/gift-table --script " + fixtures +
      "/gift-bomb.script --report " + (dir / "report.json").string() + " --events " +
      (dir / "events.jsonl").string() + " > " + (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::ifstream in(dir / "report.json");
  const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(report.is_object());
  // A new game stocks four of each; the bomb was claimed (5) and used (4), the others untouched.
  EXPECT_EQ(report["prefs"]["BOOMNUM"], 4);
  EXPECT_EQ(report["prefs"]["LASERNUM"], 4);
  EXPECT_EQ(report["prefs"]["INFINTEBULLNUM"], 4);
  const auto& rule = report["components"]["GameRule"];
  EXPECT_EQ(rule["BottleNum"], 0) << "the bomb broke the seven bottles the shot left";
  EXPECT_EQ(rule["WaitPopClose"], false) << "declining the last gift released the level";
  // One shot, then seven bomb hits in the same combo: 1 + 2 + ... + 8.
  EXPECT_EQ(report["components"]["GameInstance"]["Secord"], 36);

  std::vector<std::string> lines;
  std::ifstream events(dir / "events.jsonl");
  for (std::string line; std::getline(events, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    const std::string name = j["event"];
    if (name == "haptic" || name.rfind("level_", 0) == 0) continue;
    j.erase("tick");
    lines.push_back(j.dump());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"event":"gift_opened","outcome":"prop","prop":"bomb"})",
                       R"({"event":"prop_claimed","prop":"bomb"})",
                       R"({"event":"prop_used","prop":"bomb"})",
                       R"({"event":"gift_declined"})",
                   }));
  std::filesystem::remove_all(dir);
}

}  // namespace
