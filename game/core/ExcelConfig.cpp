#include "game/core/ExcelConfig.h"

#include <filesystem>

// The source tree's data folder sits beside its assets folder.
const std::string ExcelConfig::excelsFolderPath =
    (std::filesystem::path(WHEELSHOT_SOURCE_ASSETS).parent_path() / "data").string() + "/Excel/";

const std::string ExcelConfig::assetPath = std::string(WHEELSHOT_GENERATED_ASSETS) + "/DataAssets/";
