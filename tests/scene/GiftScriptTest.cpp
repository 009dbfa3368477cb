// A scripted run of the game binary on a table whose first level is a ring of gift bottles:
// shoot one, open the gift, claim the prop, use it, and read the report and the event log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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
  // The gifts the bomb broke behind the open pop-up open no second one.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"event":"popup_shown","popup":"gift"})",
                       R"({"event":"gift_opened","outcome":"prop","prop":"bomb"})",
                       R"({"event":"popup_shown","popup":"BombPop"})",
                       R"({"event":"prop_claimed","prop":"bomb"})",
                       R"({"event":"prop_used","prop":"bomb"})",
                       R"({"event":"popup_shown","popup":"gift"})",
                       R"({"event":"gift_declined"})",
                   }));
  std::filesystem::remove_all(dir);
}

// A player who keeps tapping to shoot where the thumb rests (the middle of the screen, 70 %
// down) while gifts break under the shots: every pop-up that opens takes none of those taps in
// its first moment, and after it the thumb lands on its yes, never on its "No thanks". Every
// answer in the log follows the line of the pop-up it answers.
TEST(GiftScript, ShootingTapsOpenEveryGiftAndDeclineNothing) {
  const auto dir = testsupport::processTempPath("wheelshot_gift_thumb");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream script(dir / "thumb.script");
    script << "30 press StartGame\n";
    for (int tick = 40; tick < 4000; tick += 9) script << tick << " tap 0.5 0.7\n";
  }
  const std::string fixtures = TEST_FIXTURES;
  const std::string command =
      gameBinary().string() + " --headless --seed 3 --ticks 4000 --data-dir " +
      (dir / "data").string() + " --assets " + fixtures + "/gift-thumb-table --script " +
      (dir / "thumb.script").string() + " --events " + (dir / "events.jsonl").string() + " > " +
      (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  // The pop-up each answer belongs to.
  const auto popupOf = [](const nlohmann::json& j) -> std::string {
    const std::string name = j["event"];
    if (name == "gift_opened" || name == "gift_declined") return "gift";
    if (name == "gun_taken" || name == "gun_declined") return "GunPop";
    if (name == "prop_claimed" || name == "prop_declined") {
      const std::string prop = j["prop"];
      return prop == "bomb" ? "BombPop" : prop == "laser" ? "LaserPop" : "infinitePop";
    }
    return "";
  };
  std::map<std::string, int> open;  // pop-ups shown and not answered yet, by name
  std::map<std::string, int> count;
  std::ifstream events(dir / "events.jsonl");
  for (std::string line; std::getline(events, line);) {
    const nlohmann::json j = nlohmann::json::parse(line);
    const std::string name = j["event"];
    ++count[name];
    if (name == "popup_shown") {
      const std::string popup = j["popup"];
      ++count["shown " + popup];
      ++open[popup];
      continue;
    }
    const std::string popup = popupOf(j);
    if (popup.empty()) continue;
    EXPECT_GT(open[popup], 0) << "\"" << name << "\" at tick " << j["tick"] << " answers no open "
                              << popup;
    --open[popup];
  }
  EXPECT_GE(count["shown gift"], 2) << "the run breaks gifts";
  EXPECT_EQ(count["gift_declined"], 0);
  EXPECT_EQ(count["prop_declined"], 0);
  EXPECT_EQ(count["gun_declined"], 0);
  // The seeded run ends on the game-over screen with nothing waiting: every gift was opened
  // and what each held was taken.
  EXPECT_EQ(count["gift_opened"], count["shown gift"]);
  EXPECT_EQ(count["prop_claimed"] + count["gun_taken"], count["gift_opened"]);
  for (const char* popup : {"gift", "GunPop", "BombPop", "LaserPop", "infinitePop"}) {
    EXPECT_EQ(open[popup], 0) << popup << " left open";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
