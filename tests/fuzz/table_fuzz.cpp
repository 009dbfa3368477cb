// The table asset loader with its row check, and the cell parsers on the same bytes: a bad
// asset or cell is a ContentError naming the place.
#include "FuzzTarget.h"
#include "engine/core/ContentError.h"
#include "game/GameTypes.h"
#include "game/core/DateManager.h"
#include "game/core/TableCells.h"
#include "game/core/WeightList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (registerGameTypes(), true);
  (void)registered;
  const std::string cell(fuzz::text(data, size));
  try {
    (void)TableCells::TargesList(cell);
  } catch (const eng::ContentError&) {
  }
  try {
    (void)TableCells::SpinRanges(cell);
  } catch (const eng::ContentError&) {
  }
  try {
    (void)TableCells::PowerRanges(cell);
  } catch (const eng::ContentError&) {
  }
  try {
    (void)WeightList::GunRates(cell);
    (void)WeightList::Box(cell);
  } catch (const eng::ContentError&) {
  }
  try {
    (void)DateManager::LoadFile(fuzz::writeInput("DateManager.json", data, size));
  } catch (const eng::ContentError&) {
  }
  return 0;
}
