// The autoplayer through the special levels of the shipped tables: the event log's result of
// each special level adds up from the counters it lists, by its kind's sums; and with each
// scene read while it loads, no tick of play reads anything from disk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/support/TempDir.h"

namespace {

std::filesystem::path gameBinary() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "game";
}

// The kind's total from the counters, as the result screen sums them.
int expectedTotal(const nlohmann::json& r) {
  const std::string kind = r["kind"];
  const int bottles = r["SpecialBottleNum"];
  if (kind == "happy") {
    const int bullets =
        std::max(0, r["BeforeBowiNum"].get<int>() - 40 * r["MissBottleNum"].get<int>());
    return std::max(0, bottles * 20 + (r["SpecialBowiNum"].get<int>() + bullets) * 10);
  }
  if (kind == "crazy") {
    const float seconds = r["lassTime"].get<float>() / 1000.0f;
    const double rounded = std::rint(static_cast<double>(seconds) * 100.0) / 100.0;
    const int all = r["SpecialAllButtleNum"];
    const int share =
        all == 0
            ? 0
            : static_cast<int>(static_cast<double>(bottles) / static_cast<double>(all) * 1000.0);
    return static_cast<int>(rounded * 1000.0) + share;
  }
  return r["SpecialScord"].get<int>() + 30 * bottles + r["SpecialTagScord"].get<int>();
}

TEST(AutoplaySpecial, EverySpecialResultAddsUpFromItsCounters) {
  const auto dir = testsupport::processTempPath("wheelshot_autoplay_special");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto events = dir / "ev.jsonl";
  const std::string command =
      gameBinary().string() +
      " --headless --autoplay --seed 7 --ticks 60000 --timing 1 --data-dir " +
      (dir / "data").string() + " --events " + events.string() + " > " +
      (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(events);
  std::string line;
  std::set<std::string> started, ended;
  int results = 0;
  while (std::getline(in, line)) {
    const nlohmann::json e = nlohmann::json::parse(line);
    if (e["event"] == "special_start") started.insert(e["kind"].get<std::string>());
    if (e["event"] != "special_result") continue;
    ++results;
    ended.insert(e["kind"].get<std::string>());
    EXPECT_TRUE(e["total"].is_number_integer()) << line;
    EXPECT_EQ(e["total"].get<int>(), expectedTotal(e)) << line;
  }
  // The shipped special table brings the three kinds in its first three rows, after levels 5,
  // 10 and 15.
  EXPECT_EQ(started, (std::set<std::string>{"happy", "crazy", "double_gun"}));
  EXPECT_EQ(ended, started);
  EXPECT_GE(results, 3);

  std::ifstream out(dir / "out.txt");
  std::string late;
  while (std::getline(out, line)) {
    if (line.starts_with("timing: read from disk after the first frame of a scene:")) late = line;
  }
  EXPECT_EQ(late, "timing: read from disk after the first frame of a scene: 0");
  std::filesystem::remove_all(dir);
}

}  // namespace
