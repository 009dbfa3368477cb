#include "game/core/CellText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// The digits of a number: trimmed, and without the "+" that from_chars does not take.
std::string_view digitsOf(std::string_view text) {
  text = CellText::Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

}  // namespace

std::string_view CellText::Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> CellText::Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator, from);
    parts.push_back(
        text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

bool CellText::ReadInt(std::string_view text, std::int32_t& out) {
  const std::string_view digits = digitsOf(text);
  if (digits.empty()) return false;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool CellText::ReadFloat(std::string_view text, float& out) {
  const std::string_view digits = digitsOf(text);
  if (digits.empty()) return false;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string CellText::Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}
