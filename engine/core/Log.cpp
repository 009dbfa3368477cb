/*
 * Filters log lines and hands each to the installed sink or, without one, to standard error. The
 * shorthands for the levels all go through write, so the debug filter sits in one place. The sink
 * and the debug flag are shared by the whole process.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace eng {

namespace {
Log::Sink& currentSink() {
  static Log::Sink sink;
  return sink;
}

bool& debugFlag() {
  // The environment is read once, on first use; after that only setDebug changes the flag.
  static bool on = [] {
    const char* env = std::getenv("WHEELSHOT_LOG");
    return env && std::string_view(env) == "debug";
  }();
  return on;
}
}  // namespace

const char* Log::levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::write(LogLevel level, std::string_view message) {
  // Tested before the sink is looked at, so a sink does not receive dropped debug lines either.
  if (level == LogLevel::Debug && !debugFlag()) return;
  if (auto& sink = currentSink()) {
    sink(level, message);
    return;
  }
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()),
               message.data());
}

void Log::debug(std::string_view message) {
  write(LogLevel::Debug, message);
}
void Log::setDebug(bool on) {
  debugFlag() = on;
}
bool Log::debugOn() {
  return debugFlag();
}
void Log::info(std::string_view message) {
  write(LogLevel::Info, message);
}
void Log::warning(std::string_view message) {
  write(LogLevel::Warning, message);
}
void Log::error(std::string_view message) {
  write(LogLevel::Error, message);
}

Log::Sink Log::setSink(Sink sink) {
  return std::exchange(currentSink(), std::move(sink));
}

}  // namespace eng
