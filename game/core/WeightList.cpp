#include "game/core/WeightList.h"

#include <string>

#include "engine/core/ContentError.h"
#include "game/core/CellText.h"
#include "game/core/Stagetable.h"

namespace {

// The weight of entry `index` (from 0) of `list`, read from the entry's second part.
float weightOf(std::string_view entry, std::size_t index, const char* cell, std::string_view list) {
  const auto where = [&] {
    return std::string(cell) + " " + CellText::Quoted(list) + ": entry " +
           std::to_string(index + 1) + " " + CellText::Quoted(entry);
  };
  const auto parts = CellText::Split(entry, ',');
  if (parts.size() < 2) throw eng::ContentError(where() + " has no \",\"");
  float weight = 0.0f;
  if (!CellText::ReadFloat(parts[1], weight)) {
    throw eng::ContentError(where() + " has no weight after its \",\"");
  }
  return weight;
}

}  // namespace

std::array<float, 3> WeightList::Box(std::string_view text) {
  const auto entries = CellText::Split(text, ';');
  const bool blank = CellText::Trim(text).empty();
  if (entries.size() < 3 || blank) {
    throw eng::ContentError("box " + CellText::Quoted(text) + ": needs three entries (prop, gun, " +
                            "gun), found " + std::to_string(blank ? 0 : entries.size()));
  }
  std::array<float, 3> weights{};
  for (std::size_t i = 0; i < weights.size(); ++i)
    weights[i] = weightOf(entries[i], i, "box", text);
  return weights;
}

std::vector<float> WeightList::GunRates(std::string_view text) {
  const auto entries = CellText::Split(text, ';');
  if (entries.size() > DataClass::Stagetable::GunCount) {
    throw eng::ContentError("gunRate " + CellText::Quoted(text) + " has more than " +
                            std::to_string(DataClass::Stagetable::GunCount) + " entries");
  }
  std::vector<float> weights(DataClass::Stagetable::GunCount, 0.0f);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    weights[i] = weightOf(entries[i], i, "gunRate", text);
  }
  return weights;
}

const char* WeightList::Undrawable(const float* weights, std::size_t count) {
  float total = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    if (weights[i] < 0.0f) return "a weight below 0 is no chance";
    total += weights[i];
  }
  if (!(total > 0.0f)) return "no weight above 0: the draw would always give the last entry";
  return nullptr;
}
