// The game binary itself, driven the way tools and CI drive it: --script in, --report out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Reflect.h"
#include "tests/support/TempDir.h"

namespace {

std::filesystem::path gameBinary() {
  // The test binaries are built next to the game.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "game";
}

nlohmann::json runGame(const std::string& args, const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto report = dir / "report.json";
  const std::string command = gameBinary().string() + " --headless --seed 5 --data-dir " +
                              (dir / "data").string() + " --report " + report.string() + " " +
                              args + " > " + (dir / "out.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << command;
  std::ifstream in(report);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(CommandLineTest, ScriptedRunReportsTheGameState) {
  const auto dir = testsupport::processTempPath("wheelshot_cli_script");
  const auto report =
      runGame("--ticks 900 --script " + std::string(TEST_FIXTURES) + "/first-shots.script", dir);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["tick"], 900);
  EXPECT_EQ(report["scene"], "Menu");
  const auto& rule = report["components"]["GameRule"];
  const auto& state = report["components"]["GameInstance"];
  ASSERT_TRUE(rule.is_object());
  EXPECT_EQ(state["Level"], 0);
  // The first row hands out its bullets plus 2; three touches fired three of them, the touch
  // on the settings button none.
  EXPECT_EQ(rule["isGameing"], true);
  const int shots = rule["BullNum"].get<int>();
  EXPECT_EQ(report["prefs"]["Can load game"], 1) << "the level start wrote a snapshot";
  EXPECT_EQ(report["prefs"]["Last bull num"].get<int>() + 2 + 7 - 3, shots)
      << "carried bullets + the row's 7 + the bonus 2, less the three shots";
  std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, BadScriptLineStopsWithItsPlace) {
  const auto dir = testsupport::processTempPath("wheelshot_cli_bad");
  std::filesystem::create_directories(dir);
  const auto script = dir / "bad.script";
  std::ofstream(script) << "10 press StartGame\n20 jump 0.5 0.5\n";
  const std::string command = gameBinary().string() + " --headless --ticks 30 --data-dir " +
                              (dir / "data").string() + " --script " + script.string() + " > " +
                              (dir / "out.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_NE(status, 0);
  std::ifstream out(dir / "out.txt");
  const std::string text((std::istreambuf_iterator<char>(out)), {});
  EXPECT_NE(text.find("bad.script:2"), std::string::npos) << text;

  // A tick too large for the run (its tap's lift overflowed) is a bad line too, exit code 2.
  std::ofstream(script) << "9223372036854775807 tap 0.5 0.5\n";
  ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 2) << command;
  std::filesystem::remove_all(dir);
}

// A level table that cannot be played stops the start-up with its file, row and field and a
// non-zero exit; headless autoplay used to wait on it forever with exit code 0.
TEST(CommandLineTest, AnUnplayableTableStopsTheStartWithItsPlace) {
  const auto dir = testsupport::processTempPath("wheelshot_cli_table");
  const struct {
    const char* field;
    eng::Json value;
  } cases[] = {{"type", 99},
               {"target", "1,0"},
               {"spinRateAndOritation", "0.3,0.5,0,0|1,1,1,1"},
               // Each of these used to start and then play a level that never ends or a gift
               // that gives nothing.
               {"target", "1,13"},
               {"type", 2},
               {"box", "prop,1;gun,2"},
               {"gunRate", "a,0;b,0"},
               {"line", -3},
               {"originalBullet", 2147483648u}};
  std::ifstream in(std::filesystem::path(WHEELSHOT_GENERATED_ASSETS) / "DataAssets" /
                   "DateManager.json");
  const eng::Json shipped = eng::Json::parse(in);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "assets" / "DataAssets");
    const auto table = dir / "assets" / "DataAssets" / "DateManager.json";
    eng::Json bad = shipped;
    bad["stagetables"][0]["type"] = 0;
    bad["stagetables"][0][c.field] = c.value;
    std::ofstream(table) << bad.dump();
    const std::string command = gameBinary().string() + " --headless --autoplay --ticks 100000" +
                                " --assets " + (dir / "assets").string() + " --data-dir " +
                                (dir / "data").string() + " > " + (dir / "out.txt").string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1) << command;
    std::ifstream out(dir / "out.txt");
    const std::string text((std::istreambuf_iterator<char>(out)), {});
    for (const std::string& f : {table.string(), std::string("stagetables row 1"),
                                 "field \"" + std::string(c.field) + "\""}) {
      EXPECT_NE(text.find(f), std::string::npos) << text;
    }
    EXPECT_EQ(text.find("level 1:"), std::string::npos) << "a level was played: " << text;
  }
  std::filesystem::remove_all(dir);
}

// What the command line names and the run cannot use is a clear error and exit code 2, at the
// start (or, for a file written at the end, at the write), never a run reported as a success.
TEST(CommandLineTest, WhatTheRunCannotUseStopsItWithExitCodeTwoAndSaysWhy) {
  const auto dir = testsupport::processTempPath("wheelshot_cli_fail");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "a folder");
  std::ofstream(dir / "a file") << "not a folder";
  // A first scene with an object whose template is nowhere.
  std::filesystem::create_directories(dir / "broken" / "Scenes");
  std::ofstream(dir / "broken" / "Scenes" / "Main.json")
      << R"({"name": "Main", "objects": [{"prefab": "Prefab/Nowhere"}]})";
  const std::string d = dir.string();
  const struct {
    const char* what;
    std::string args;
    std::string says;
  } cases[] = {
      {"a script that is a folder", "--ticks 10 --script " + d + "/a\\ folder", "is a folder"},
      {"assets that are not there", "--ticks 10 --assets " + d + "/nowhere",
       "nowhere is no folder"},
      {"a data folder that is a file", "--ticks 10 --data-dir " + d + "/a\\ file",
       "is not a folder"},
      {"a data folder below a file", "--ticks 10 --data-dir " + d + "/a\\ file/data",
       "is not a folder"},
      {"a report that cannot be written", "--ticks 10 --report " + d + "/nowhere/report.json",
       "cannot write the report"},
      {"a curve that cannot be written",
       "--ticks 10 --autoplay --curve " + d + "/nowhere/curve.csv", "cannot write the curve"},
      {"a scene with a template that is nowhere", "--ticks 10 --assets " + d + "/broken",
       "scene \"Main\" cannot be played"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last --data-dir given is the one used.
    const std::string command = gameBinary().string() + " --headless --data-dir " + d + "/data " +
                                c.args + " > " + d + "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << command;
    std::ifstream out(dir / "out.txt");
    const std::string text((std::istreambuf_iterator<char>(out)), {});
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
  std::filesystem::remove_all(dir);
}

// A headless run stopped by SIGTERM or SIGINT stops at once, as a window does: its save is
// whole and its exit code is the shell's for the signal.
TEST(CommandLineTest, SigtermAndSigintStopAHeadlessRunAtOnceWithItsSaveWhole) {
  const auto dir = testsupport::processTempPath("wheelshot_cli_signal");
  for (const auto& [signal, code] : {std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto out = dir / "out.txt";
    std::vector<std::string> args = {
        gameBinary().string(), "--headless",           "--autoplay", "--games", "50", "--seed", "3",
        "--data-dir",          (dir / "data").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    // Into play: a level has ended.
    const auto readOut = [&] {
      std::ifstream in(out);
      return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (readOut().find("level 1:") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the run ended before the signal";
    ASSERT_EQ(::kill(pid, signal), 0);
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const auto took = std::chrono::steady_clock::now() - sent;
    // The run stops at the next tick; what the bound leaves room for is the sanitized build's
    // save and tear-down on a busy machine. A run that plays on takes minutes.
    EXPECT_LT(took, std::chrono::seconds(3));
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal rather than stopped: " << readOut();
    EXPECT_EQ(WEXITSTATUS(status), code) << readOut();
    std::ifstream prefs(dir / "data" / "prefs.json");
    const auto saved = nlohmann::json::parse(prefs, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << readOut();
    EXPECT_EQ(saved.value("Can load game", 0), 1) << saved.dump();
    EXPECT_TRUE(saved.contains("Last time Level")) << saved.dump();
  }
  std::filesystem::remove_all(dir);
}

// What a caller asked for and did not get is a failed run: a screenshot of a frame the run
// never reached exits non-zero and says why; --help prints the usage and runs nothing.
TEST(CommandLineTest, AScreenshotNeverTakenFailsTheRunAndHelpPrintsTheUsage) {
  const auto dir = testsupport::processTempPath("wheelshot_cli_shot");
  std::filesystem::create_directories(dir);
  const auto shell = [&](const std::string& args) {
    const std::string command = gameBinary().string() + " " + args + " --data-dir " +
                                (dir / "data").string() + " > " + (dir / "out.txt").string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir / "out.txt");
    return std::make_pair(WEXITSTATUS(status),
                          std::string((std::istreambuf_iterator<char>(out)), {}));
  };
  const auto shot = dir / "shot.png";
  auto [status, text] =
      shell("--headless --ticks 20 --screenshot " + shot.string() + " --screenshot-tick 50");
  EXPECT_EQ(status, 1);
  EXPECT_NE(text.find("frame 50 was never reached (the run ended at 20)"), std::string::npos)
      << text;
  EXPECT_FALSE(std::filesystem::exists(shot));

  std::tie(status, text) =
      shell("--headless --ticks 30 --screenshot " + shot.string() + " --screenshot-tick 20");
  EXPECT_EQ(status, 0) << text;
  EXPECT_TRUE(std::filesystem::exists(shot));

  std::tie(status, text) = shell("--help");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text.rfind("usage: game", 0), 0u) << text;
  std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, AutoplayReachesLevelFiveAndPrintsALinePerLevel) {
  const auto dir = testsupport::processTempPath("wheelshot_cli_autoplay");
  const auto report = runGame("--autoplay --seed 7 --ticks 20000", dir);
  std::ifstream out(dir / "out.txt");
  const std::string text((std::istreambuf_iterator<char>(out)), {});
  for (const char* line : {"level 1: score ", "level 5: score "}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  ASSERT_TRUE(report.is_object());
  EXPECT_GE(report["components"]["GameInstance"]["Level"].get<int>(), 4) << "level 5 is index 4";
  std::filesystem::remove_all(dir);
}

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The same seed and the same input give the same run, to the byte: a scripted game and an
// autoplayed one, each played twice, leave identical event logs and reports.
TEST(CommandLineTest, TheSameSeedAndScriptReplayTheSameRun) {
  const auto dir = testsupport::processTempPath("wheelshot_cli_replay");
  const std::string script = std::string(TEST_FIXTURES) + "/first-shots.script";
  // The scripted run ends inside its first level, before any event; the autoplayed one
  // finishes a few levels.
  const struct {
    std::string run;
    long leastEvents;
  } runs[] = {{"--ticks 900 --script " + script, 0}, {"--autoplay --seed 11 --ticks 6000", 3}};
  for (const auto& [run, leastEvents] : runs) {
    SCOPED_TRACE(run);
    std::string events[2], reports[2];
    for (int i = 0; i < 2; ++i) {
      const auto log = testsupport::processTempPath("wheelshot_replay_events.jsonl");
      const auto report = runGame(run + " --events " + log.string(), dir);
      ASSERT_TRUE(report.is_object());
      events[i] = slurp(log);
      reports[i] = slurp(dir / "report.json");
      std::filesystem::remove(log);
    }
    EXPECT_GE(std::count(events[0].begin(), events[0].end(), '\n'), leastEvents) << events[0];
    EXPECT_EQ(events[0], events[1]);
    EXPECT_EQ(reports[0], reports[1]);
  }
  std::filesystem::remove_all(dir);
}

// A run's --record, played back as its --script, plays the same game: the same event log and
// report to the byte, whatever window the recorded run had. The recording is a replay's
// script in its own right: recorded again, it comes out the same.
TEST(CommandLineTest, ARecordedRunPlaysBackAsTheSameRun) {
  const auto dir = testsupport::processTempPath("wheelshot_cli_record");
  const auto keep = testsupport::uniqueTempDir("wheelshot_record_files");
  const std::string script = std::string(TEST_FIXTURES) + "/recorded-play.script";
  const auto recording = keep / "played.script";
  const auto again = keep / "replayed.script";
  std::string events[2], reports[2];
  const std::string runs[2] = {
      "--window 800x1000 --script " + script + " --record " + recording.string(),
      "--script " + recording.string() + " --record " + again.string()};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(runs[i]);
    const auto log = keep / ("events" + std::to_string(i) + ".jsonl");
    const auto report = runGame("--ticks 2400 " + runs[i] + " --events " + log.string(), dir);
    ASSERT_TRUE(report.is_object());
    events[i] = slurp(log);
    reports[i] = slurp(dir / "report.json");
  }
  const std::string recorded = slurp(recording);
  // The game got as far as its end: every bullet spent, the level lost and the game over.
  EXPECT_NE(events[0].find("\"game_over\""), std::string::npos) << events[0];
  EXPECT_NE(events[0].find("\"level_end\""), std::string::npos) << events[0];
  EXPECT_EQ(events[0], events[1]) << recorded;
  EXPECT_EQ(reports[0], reports[1]);
  // The script's touches as raw fingers, its presses and focus changes on their ticks.
  for (const char* line :
       {"\n30 press StartGame\n", "\n600 down 0.5 0.62 0\n", "\n601 up 0.5 0.62 0\n",
        "\n670 move 0.45 0.6 0\n", "\n725 down 0.3 0.7 1\n", "\n800 press BACK\n",
        "\n910 focus lost\n", "\n910 cancel 0\n", "\n1000 focus gained\n",
        "\n# the run ended at tick 2400\n"}) {
    EXPECT_NE(recorded.find(line), std::string::npos) << line << " in\n" << recorded;
  }
  // Recorded again as it plays, the recording comes out as it went in.
  EXPECT_EQ(slurp(again), recorded);
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(keep);
}

TEST(CommandLineTest, RecordRefusesWhatItCannotKeep) {
  const auto dir = testsupport::processTempPath("wheelshot_cli_record_bad");
  std::filesystem::create_directories(dir);
  const auto script = dir / "s.script";
  std::ofstream(script) << "30 press StartGame\n";
  for (const std::string& args : {"--record " + (dir / "missing" / "r.script").string(),
                                  "--autoplay --record " + (dir / "r.script").string(),
                                  "--script " + script.string() + " --record " + script.string()}) {
    const std::string command = gameBinary().string() + " --headless --ticks 10 --data-dir " +
                                (dir / "data").string() + " " + args + " > " +
                                (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_EQ(WEXITSTATUS(status), 2) << args << ": " << slurp(dir / "out.txt");
  }
  EXPECT_EQ(slurp(script), "30 press StartGame\n") << "the script is left as it was";
  std::filesystem::remove_all(dir);
}

// Games back to back in one process, each from the menu, under the sanitizers: four runs of
// three games, well over 200 levels in all at the shipped tables, with not one sanitizer report or
// logged error, and a summary of each run. The runs are separate tests so that CTest plays them
// side by side. (The 10 000-level run is scripts/bench.sh's, on the release build.) They play
// as the legacy bot: how long a game of the player models lasts is the tables' tuning, and
// the soak is sized for a known load; the models' play is held by the golden run and
// PlayerModelTest under the same sanitizers.
class LongRunTest : public ::testing::TestWithParam<int> {};

TEST_P(LongRunTest, AutoplayPlaysGamesBackToBackAndSumsThemUp) {
  const int seed = GetParam();
  const auto dir = testsupport::processTempPath("wheelshot_cli_games_" + std::to_string(seed));
  // runGame's own seed comes first on the command line; the last one given counts.
  const auto report =
      runGame("--autoplay --skill legacy --seed " + std::to_string(seed) + " --games 3", dir);
  ASSERT_TRUE(report.is_object());
  const std::string text = slurp(dir / "out.txt");
  EXPECT_EQ(text.find("runtime error"), std::string::npos) << text;
  EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << text;
  EXPECT_EQ(text.find("[error]"), std::string::npos) << text;
  long gamesOver = 0;
  for (std::size_t at = text.find("game over: "); at != std::string::npos;
       at = text.find("game over: ", at + 1)) {
    ++gamesOver;
  }
  EXPECT_EQ(gamesOver, 3) << text;
  const std::size_t summary = text.find("summary: 3 games, ");
  ASSERT_NE(summary, std::string::npos) << text;
  const long levels = std::stol(text.substr(summary + std::string("summary: 3 games, ").size()));
  EXPECT_GE(levels, 50) << text;
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LongRunTest, ::testing::Values(3, 11, 19, 27));

}  // namespace
