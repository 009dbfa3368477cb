#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

// One line per message, to standard error unless a sink is installed (tests capture lines
// through a sink to check what the game reported).
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  // Detail for developers, dropped unless debug lines are on (setDebug, or the environment
  // variable WHEELSHOT_LOG=debug).
  static void debug(std::string_view message);
  static void setDebug(bool on);
  static bool debugOn();
  static void info(std::string_view message);
  static void warning(std::string_view message);
  static void error(std::string_view message);
  static void write(LogLevel level, std::string_view message);

  // Replaces the sink; returns the previous one so a scope can restore it.
  static Sink setSink(Sink sink);
  static const char* levelName(LogLevel level);
};

}  // namespace eng
