#include "engine/app/AppOptions.h"

#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

namespace eng {

namespace {

std::int64_t parseInteger(const std::string& flag, const std::string& text, std::int64_t min) {
  std::size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || text.empty() || v < min) {
    throw std::invalid_argument(flag + " needs a whole number of at least " + std::to_string(min) +
                                ", got \"" + text + "\"");
  }
  return v;
}

}  // namespace

std::filesystem::path AppOptions::defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "wheelshot";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "wheelshot";
  }
  return std::filesystem::current_path() / "wheelshot-data";
}

std::string AppOptions::usage() {
  return "usage: game [--headless] [--ticks N] [--seed N] [--data-dir DIR] [--scene NAME]\n"
         "            [--screenshot FILE.png] [--screenshot-tick K] [--script FILE]\n"
         "            [--record FILE]\n"
         "            [--report FILE.json] [--events FILE.jsonl]\n"
         "            [--autoplay [--skill novice|casual|expert|legacy] [--games N]\n"
         "                        [--curve FILE.csv]]\n"
         "            [--assets DIR] [--window WIDTHxHEIGHT] [--preview LEVEL]\n"
         "            [--levels-sheet FILE.png] [--last-level N] [--designer LEVEL]\n"
         "            [--timing N] [--help]\n";
}

AppOptions AppOptions::parse(const std::vector<std::string>& args) {
  AppOptions o;
  o.dataDir = defaultDataDir();
  bool dataDirGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--ticks") {
      o.ticks = parseInteger(a, value(), 0);
    } else if (a == "--seed") {
      o.seed = static_cast<std::uint64_t>(parseInteger(a, value(), 0));
    } else if (a == "--data-dir") {
      o.dataDir = value();
      dataDirGiven = true;
    } else if (a == "--scene") {
      o.scene = value();
    } else if (a == "--screenshot") {
      o.screenshot = value();
    } else if (a == "--screenshot-tick") {
      o.screenshotTick = parseInteger(a, value(), 1);
    } else if (a == "--script") {
      o.script = value();
    } else if (a == "--record") {
      o.record = value();
    } else if (a == "--report") {
      o.report = value();
    } else if (a == "--events") {
      o.events = value();
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--games") {
      // A million games is years of play: a bound that keeps the count an int.
      const std::int64_t n = parseInteger(a, value(), 1);
      if (n > 1'000'000) throw std::invalid_argument("--games goes up to 1000000");
      o.games = static_cast<int>(n);
    } else if (a == "--curve") {
      o.curve = value();
    } else if (a == "--skill") {
      const std::string& skill = value();
      if (skill != "novice" && skill != "casual" && skill != "expert" && skill != "legacy") {
        throw std::invalid_argument("--skill is novice, casual, expert or legacy, got \"" + skill +
                                    "\"");
      }
      o.skill = skill;
    } else if (a == "--timing") {
      const std::int64_t n = parseInteger(a, value(), 1);
      if (n > 1000) throw std::invalid_argument("--timing lists at most 1000 ticks");
      o.timing = static_cast<int>(n);
    } else if (a == "--assets") {
      o.assetRoots.push_back(value());
    } else if (a == "--preview") {
      o.preview = static_cast<int>(parseInteger(a, value(), 1));
    } else if (a == "--levels-sheet") {
      o.levelsSheet = value();
    } else if (a == "--designer") {
      o.designer = static_cast<int>(parseInteger(a, value(), 1));
    } else if (a == "--last-level") {
      o.lastLevel = static_cast<int>(parseInteger(a, value(), 1));
    } else if (a == "--window") {
      const std::string& size = value();
      const std::size_t x = size.find('x');
      if (x == std::string::npos) {
        throw std::invalid_argument("--window needs WIDTHxHEIGHT, got \"" + size + "\"");
      }
      o.windowWidth = static_cast<int>(parseInteger(a, size.substr(0, x), kSmallestWindow));
      o.windowHeight = static_cast<int>(parseInteger(a, size.substr(x + 1), kSmallestWindow));
      if (o.windowWidth > kLargestWindow || o.windowHeight > kLargestWindow) {
        throw std::invalid_argument("--window is at most " + std::to_string(kLargestWindow) +
                                    " pixels a side, got \"" + size + "\"");
      }
    } else {
      throw std::invalid_argument("unknown option \"" + a + "\"");
    }
  }
  if (o.preview && !o.levelsSheet && !o.screenshot)
    throw std::invalid_argument("--preview needs --screenshot FILE");
  if (o.previewing() && !dataDirGiven) {
    o.dataDir = std::filesystem::temp_directory_path() /
                ("wheelshot-preview-" + std::to_string(static_cast<long long>(::getpid())));
  }
  if (o.games > 1 && !o.autoplay) throw std::invalid_argument("--games needs --autoplay");
  if (o.curve && !o.autoplay) throw std::invalid_argument("--curve needs --autoplay");
  if (o.skill && !o.autoplay) throw std::invalid_argument("--skill needs --autoplay");
  // The autoplay acts on what it sees of the game, not only through the input a recording
  // keeps: its recording would not play the same game again.
  if (o.record && o.autoplay) throw std::invalid_argument("--record cannot record --autoplay");
  if (o.record && o.script) {
    std::error_code ignored;
    if (std::filesystem::weakly_canonical(*o.record, ignored) ==
        std::filesystem::weakly_canonical(*o.script, ignored)) {
      throw std::invalid_argument("--record would write over its own --script " +
                                  o.script->string());
    }
  }
  return o;
}

}  // namespace eng
