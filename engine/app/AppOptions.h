#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The command line of the game and of tools built on the engine.
struct AppOptions {
  bool headless = false;
  std::optional<std::int64_t> ticks;  // stop after this many ticks
  std::optional<std::uint64_t> seed;
  std::filesystem::path dataDir;  // where saved state lives
  std::string scene = "Main";
  std::optional<std::filesystem::path> screenshot;
  std::int64_t screenshotTick = 1;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> record;  // the run's input, written as a script
  std::optional<std::filesystem::path> report;
  std::optional<std::filesystem::path> events;  // the game's event log, one JSON line each
  bool autoplay = false;
  int games = 1;                               // games the autoplay plays back to back
  std::optional<std::filesystem::path> curve;  // the autoplay's per-level table, CSV
  std::optional<std::string> skill;            // the autoplay's player model
  bool help = false;                           // print the usage and run nothing
  int timing = 0;  // print start-up and shutdown times and this many of the slowest ticks
  std::vector<std::string> assetRoots;
  // The window's starting size; the game draws at its design size inside it, letterboxed.
  static constexpr int kSmallestWindow = 64;
  static constexpr int kLargestWindow = 8192;
  static constexpr int kDesignWidth = 540;
  static constexpr int kDesignHeight = 960;
  // The game's pictures are drawn one to one on a screen this tall (twice the design
  // height): a smaller window keeps them smaller.
  static constexpr int kArtHeight = 1920;
  int windowWidth = kDesignWidth;
  int windowHeight = kDesignHeight;
  // A designer's preview: the level (1 = the table's first row) drawn as the player meets it
  // into the --screenshot file, or every level of the table on one contact sheet. Either runs
  // on a data folder of its own unless --data-dir says otherwise, so no saved game is touched.
  std::optional<int> preview;
  std::optional<std::filesystem::path> levelsSheet;
  std::optional<int> lastLevel;  // a sheet's last level (default: the table's last row)
  bool previewing() const { return preview || levelsSheet; }
  // A designer's run: the level-jump control (to this level number) and the test-gun control
  // show in the level's settings pop-up.
  std::optional<int> designer;

  // Throws std::invalid_argument with a message fit for the user.
  static AppOptions parse(const std::vector<std::string>& args);
  static std::string usage();
  static std::filesystem::path defaultDataDir();
};

}  // namespace eng
