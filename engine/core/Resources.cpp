/*
 * Turns resource paths into files under an ordered list of roots and parses the JSON ones. Both
 * find and list check the path with isSafePath before touching the disk, and json goes through
 * find. A parsed document stays in the cache until clearCache, even if a root added later would
 * now win.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace eng {

Resources::Resources() : roots_{WHEELSHOT_GENERATED_ASSETS, WHEELSHOT_SOURCE_ASSETS} {}

void Resources::addRoot(std::filesystem::path root, bool first) {
  if (first) {
    roots_.insert(roots_.begin(), std::move(root));
  } else {
    roots_.push_back(std::move(root));
  }
}

bool Resources::isSafePath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
      p.find(':') != std::string_view::npos || p.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  while (start <= p.size()) {
    // Compares whole segments, so "a..b" passes and "a/../b" does not. At the last segment find
    // gives npos, min cuts it to the size, and start moves past the end.
    const std::size_t end = std::min(p.find('/', start), p.size());
    if (p.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::find(
    std::string_view resourcePath, const std::vector<std::string>& extensions) const {
  if (!isSafePath(resourcePath)) return std::nullopt;
  for (const auto& root : roots_) {
    // Root order outweighs extension order: an earlier root's second extension beats a later
    // root's first.
    for (const auto& ext : extensions) {
      std::filesystem::path candidate = root / (std::string(resourcePath) + ext);
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

std::vector<std::string> Resources::list(std::string_view folder, std::string_view ext) const {
  std::vector<std::string> found;
  if (!isSafePath(folder)) return found;
  for (const auto& root : roots_) {
    std::error_code ec;
    // With ec, a root that lacks the folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(root / folder, ec)) {
      const std::filesystem::path& file = entry.path();
      if (!entry.is_regular_file(ec) || file.extension() != ext) continue;
      found.push_back(std::string(folder) + "/" + file.stem().string());
    }
  }
  // unique drops only neighbours, so the sort must come first.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

const Json& Resources::json(std::string_view resourcePath) {
  auto it = jsonCache_.find(resourcePath);
  if (it != jsonCache_.end()) return it->second;
  auto file = find(resourcePath, {".json"});
  if (!file) throw ContentError("no resource \"" + std::string(resourcePath) + "\"");
  noteLoad("json", resourcePath);
  std::ifstream in(*file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  Json parsed = Json::parse(buffer.str(), nullptr, false);
  if (parsed.is_discarded()) {
    throw ContentError(file->string() + ": not valid JSON");
  }
  // Failures are not cached. Map nodes do not move, so the returned reference lasts until
  // clearCache.
  return jsonCache_.emplace(std::string(resourcePath), std::move(parsed)).first->second;
}

}  // namespace eng
