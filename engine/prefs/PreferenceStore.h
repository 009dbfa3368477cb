#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The game's key-value store: 32-bit integers under case-sensitive string keys, kept in one JSON
// file (a flat object of key to integer). The engine keeps it at `<data dir>/prefs.json`
// (fileIn() gives that path).
//
// Reads never fail: a missing key gives the caller's default. Writes stay in memory until save(),
// which replaces the file atomically (temporary file in the same folder, fsync, rename, fsync of
// the folder), so a crash or power loss at any moment leaves either the previous or the new
// contents on disk, never a mix. A file that cannot be read, is larger than kMaxFileBytes or is
// not a JSON object is set aside with one warning and the store starts empty; a key whose value
// is not a 32-bit integer is left out with a warning (it reads as its default) while every other
// key is kept, and a copy of the file as it was is set aside beside it. Each set-aside copy gets
// a name of its own, `<file>.damaged-<UTC time>` with "-2", "-3", ... after it when that is
// taken, and nothing is ever written over one; when no copy can be made the store does not
// write over the damaged file either. The game never refuses to start over its preferences.
//
// saveInBackground() hands the write to a thread of the store's own, so a save in play costs
// the tick only the copy of the contents; the file is replaced the same atomic way, writes
// reach the disk in the order they were asked for, and a write not yet begun is superseded by
// a later one. A failure of a background write is reported at the next call on the main thread
// and the contents are written again by the next save.
//
// Not thread-safe: the game reads and writes it on the main thread only.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.json";
  static constexpr const char* kDamagedSuffix = ".damaged";
  // The store holds a few dozen keys; a file far larger is not one the game wrote.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
  static constexpr const char* kTemporarySuffix = ".tmp";

  // The store's file inside a data folder.
  static std::filesystem::path fileIn(const std::filesystem::path& dataDir);
  // The copies of `file` set aside as damaged, oldest name first.
  static std::vector<std::filesystem::path> setAsideCopies(const std::filesystem::path& file);

  // Loads the file at once; the folder is created by the first save if it is missing.
  explicit PreferenceStore(std::filesystem::path file);
  // Waits for a background write still under way.
  ~PreferenceStore();

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int getInt(const std::string& key, int defaultValue = 0) const;
  void setInt(const std::string& key, int value);
  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();

  // Writes the contents to disk if anything changed since the last load or save. Returns false
  // (with a warning) when the file could not be written; the contents stay in memory and the
  // next save tries again.
  bool save();
  // Like save(), but returns at once; the writer thread does the writing.
  void saveInBackground();
  // Waits until every write handed over has finished. Returns false when one of them failed.
  bool flush();

  // Replaces the contents in memory with the file's, dropping unsaved changes.
  void load();

  // Every key and value, for reports and debugging.
  std::map<std::string, int> snapshot() const { return values_; }

  bool hasUnsavedChanges() const { return dirty_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  struct Writer;
  // The file and the paths its replacement goes through.
  struct FilePaths {
    std::filesystem::path file;
    std::filesystem::path temporary;
    std::filesystem::path folder;
    static FilePaths of(const std::filesystem::path& file);
  };
  void serialize(std::string& text) const;
  // Replaces the file with `contents`; the reason when it could not.
  static std::optional<std::string> writeFile(const FilePaths& paths, const std::string& contents);
  // Moves the file aside (or, with `copy`, writes `text` beside it) under a name of its own;
  // the name, or empty when nothing could be made.
  std::filesystem::path setAside(const std::string& reason, bool copy, const std::string& text);
  // Logs a failure of the writer thread and marks the contents for the next save.
  bool collectBackgroundFailure();

  std::filesystem::path path_;
  std::unique_ptr<Writer> writer_;
  std::string outgoing_;  // the next contents handed to the writer
  std::map<std::string, int> values_;
  bool dirty_ = false;
  // A damaged file that could not be set aside: saving would write over the only copy.
  bool keepDamagedFile_ = false;
};

}  // namespace eng
