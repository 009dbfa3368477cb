// excel_tool IN_FOLDER OUT_FILE: turns Stagetable.xlsx and Specialstagetable.xlsx from
// IN_FOLDER into the table asset the game loads as "DataAssets/DateManager". Without arguments
// it uses the project's own folders. The importer logs every cell it reads; those lines are
// shown only with -v, so the build output stays readable.
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "game/core/ExcelConfig.h"
#include "game/core/ExcelTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-v" || a == "--verbose") {
      verbose = true;
    } else {
      args.push_back(a);
    }
  }
  if (args.size() == 1 || args.size() > 2) {
    std::cerr << "usage: excel_tool [-v] [IN_FOLDER OUT_FILE]\n";
    return 2;
  }
  const std::string in = args.empty() ? ExcelConfig::excelsFolderPath : args[0];
  const std::string out = args.empty() ? ExcelConfig::assetPath + "DateManager.json" : args[1];

  eng::Log::setSink([verbose](eng::LogLevel level, std::string_view message) {
    if (level == eng::LogLevel::Info && !verbose) return;
    std::cerr << eng::Log::levelName(level) << ": " << message << "\n";
  });
  registerGameTypes();
  try {
    ExcelTool::ImportTables(in, out);
  } catch (const std::exception& e) {
    std::cerr << "excel_tool: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
