#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The small text formats inside the level tables' cells ("|" between groups, ";" between
// entries, "," between numbers) are read through here and nowhere else, so the table check and
// the code that plays a row cannot read one cell two ways.
class CellText {
 public:
  // Without the spaces and tabs around it.
  static std::string_view Trim(std::string_view text);
  // Every part between separators, empty parts included: "a,,b" is three parts, "" is one.
  static std::vector<std::string_view> Split(std::string_view text, char separator);
  // The whole of `text` (spaces around it allowed, a leading "+" too) as a 32-bit integer;
  // false for anything else, a number past the 32-bit range included.
  static bool ReadInt(std::string_view text, std::int32_t& out);
  // The whole of `text` as a finite decimal number; a point is the decimal separator whatever
  // the device's locale, and "nan" or "inf" are no numbers.
  static bool ReadFloat(std::string_view text, float& out);
  // `text` in double quotes, for messages.
  static std::string Quoted(std::string_view text);
};
