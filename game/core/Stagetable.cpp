#include "game/core/Stagetable.h"

#include "game/core/WeightList.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace DataClass {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A decimal number and nothing else; "nan" and "inf" are not weights.
bool readNumber(std::string_view text, float& out) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::fixed);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

std::vector<float> Stagetable::GunRates(const std::string& cell) {
  std::vector<float> weights(GunCount, 0.0f);
  std::string_view rest = cell;
  std::size_t index = 0;
  for (;;) {
    const std::size_t split = rest.find(';');
    const std::string_view entry = rest.substr(0, split);
    if (index == GunCount) {
      throw eng::ContentError("gunRate \"" + cell + "\" has more than " + std::to_string(GunCount) +
                              " entries");
    }
    const std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos) {
      throw eng::ContentError("gunRate \"" + cell + "\": entry " + std::to_string(index + 1) +
                              " \"" + std::string(entry) + "\" has no \",\"");
    }
    // The first part is a label the game does not read; the number is the second part.
    const std::string_view number = entry.substr(comma + 1);
    const std::size_t nextComma = number.find(',');
    if (!readNumber(number.substr(0, nextComma), weights[index])) {
      throw eng::ContentError("gunRate \"" + cell + "\": entry " + std::to_string(index + 1) +
                              " \"" + std::string(entry) + "\" has no number after its \",\"");
    }
    ++index;
    if (split == std::string_view::npos) break;
    rest.remove_prefix(split + 1);
  }
  return weights;
}

void Stagetable::CheckCells() const {
  try {
    GunRates(gunRate);
  } catch (const CellError&) {
    throw;
  } catch (const eng::ContentError& e) {
    throw CellError("gunRate", e.what());
  }
  try {
    WeightList::Box(box);
  } catch (const eng::ContentError& e) {
    throw CellError("box", e.what());
  }
}

void Stagetable::reflect(eng::TypeBuilder<Stagetable>& t) {
  t.field("ID", &Stagetable::ID)
      .field("name", &Stagetable::name)
      .field("type", &Stagetable::type)
      .field("position", &Stagetable::position)
      .field("spinRateAndOritation", &Stagetable::spinRateAndOritation)
      .field("target", &Stagetable::target)
      .field("originalBullet", &Stagetable::originalBullet)
      .field("getBullet", &Stagetable::getBullet)
      .field("box", &Stagetable::box)
      .field("line", &Stagetable::line)
      .field("gunRate", &Stagetable::gunRate);
}

}  // namespace DataClass
