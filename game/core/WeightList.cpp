#include "game/core/WeightList.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/ContentError.h"

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(sep, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

}  // namespace

std::array<float, 3> WeightList::Box(std::string_view text) {
  const std::vector<std::string_view> entries = split(text, ';');
  if (entries.size() < 3 || trimmed(text).empty()) {
    throw eng::ContentError("box \"" + std::string(text) + "\": needs three entries (prop, gun, " +
                            "gun), found " +
                            std::to_string(trimmed(text).empty() ? 0 : entries.size()));
  }
  std::array<float, 3> weights{};
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const std::string_view entry = entries[i];
    const std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos) {
      throw eng::ContentError("box \"" + std::string(text) + "\": entry " + std::to_string(i + 1) +
                              " \"" + std::string(entry) + "\" has no \",\"");
    }
    const std::string_view number = trimmed(entry.substr(comma + 1));
    float w = 0.0f;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), w);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(w)) {
      throw eng::ContentError("box \"" + std::string(text) + "\": entry " + std::to_string(i + 1) +
                              " \"" + std::string(entry) + "\" has no weight after the \",\"");
    }
    weights[i] = w;
  }
  return weights;
}
