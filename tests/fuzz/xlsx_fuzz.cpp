// The spreadsheet reader: anything that is not a sheet it can read is an XlsxError.
#include "FuzzTarget.h"
#include "engine/xlsx/XlsxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& file = fuzz::writeInput("Stagetable.xlsx", data, size);
  try {
    eng::XlsxSheet sheet = eng::XlsxReader::readFirstSheet(file);
    for (std::size_t r = 0; r < sheet.rowCount(); ++r) {
      for (std::size_t c = 0; c < sheet.columnCount; ++c) (void)sheet.cell(r, c).text.size();
    }
  } catch (const eng::XlsxError&) {
  }
  return 0;
}
