#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

// The game's event log (--events FILE): one JSON object per line, written as things happen,
// each with "tick" (the game tick) and "event" (its name). Analytics and tests read it, so the
// names and fields are a contract: add fields, never rename them.
//
// Each line is flushed as it is written, so a run that is killed keeps everything it logged.
// With no file open every Write is a no-op, which is what a player's game does.
class EventLog {
 public:
  // Opens (truncates) the log. A file that cannot be written is one error line and the game
  // plays on without a log. Returns whether the log is open.
  static bool Open(const std::filesystem::path& file);
  static void Close();
  static bool IsOpen();

  // `fields` must be a JSON object (or null for none); "tick" and "event" come first.
  static void Write(std::string_view event, const nlohmann::ordered_json& fields = nullptr);
};
