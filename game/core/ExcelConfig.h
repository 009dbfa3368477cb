#pragma once

#include <string>

// Where the table import reads its spreadsheets and where it puts the finished asset. The asset
// lands among the generated assets, so the game finds it as "DataAssets/DateManager".
class ExcelConfig {
 public:
  static const std::string excelsFolderPath;
  static const std::string assetPath;
};
