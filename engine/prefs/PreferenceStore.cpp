#include "engine/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int error) {
  return std::strerror(error);
}

// Closes a descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  // Holds a descriptor that replaces a failed open (-1).
  void retry(int fd) { fd_ = fd; }
  // Closing can report a write error the kernel deferred, so a writer checks it.
  int close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

bool writeAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Reads the whole file, up to `limit` bytes; ENOENT is reported separately because a missing
// file is not damage.
struct ReadResult {
  std::optional<std::string> text;
  int error = 0;
  bool tooLarge = false;
};

ReadResult readAll(const fs::path& path, std::size_t limit) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return {std::nullopt, errno};
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return {std::nullopt, errno};
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > limit) return {std::nullopt, 0, true};
  }
  return {std::move(text), 0};
}

// Now as a file name takes it: 20261231T051500Z.
std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Renames `from` to `to` unless something (a file, a folder) already has that name; 0 or the
// error.
int renameWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot rename without replacing: a second name, then the first goes.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// Writes `text` to a new file `to`; never to one that exists. 0 or the error.
int writeNewFile(const fs::path& to, const std::string& text) {
  FileDescriptor fd(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
  if (fd.get() < 0) return errno;
  if (!writeAll(fd.get(), text) || ::fsync(fd.get()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  if (fd.close() != 0) return errno;
  return 0;
}

// Empty optional and a reason when the text is not a JSON object. A key whose value is not a
// 32-bit integer is left out and named in `badKeys`.
std::optional<std::map<std::string, int>> parseValues(const std::string& text, std::string& reason,
                                                      std::vector<std::string>& badKeys) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    reason = "not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    reason = "not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, int> values;
  for (const auto& [key, value] : doc.items()) {
    bool fits = false;
    if (value.is_number_unsigned()) {
      fits = value.get<std::uint64_t>() <=
             static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    } else if (value.is_number_integer()) {
      auto v = value.get<std::int64_t>();
      fits = v >= std::numeric_limits<std::int32_t>::min() &&
             v <= std::numeric_limits<std::int32_t>::max();
    }
    if (!fits) {
      badKeys.push_back(key);
      continue;
    }
    values[key] = static_cast<int>(value.get<std::int64_t>());
  }
  return values;
}

}  // namespace

// The writer thread and what it shares with the main thread. Only the newest contents handed
// over wait: an older one would be overwritten by it anyway.
struct PreferenceStore::Writer {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  // The contents pass through three buffers that trade places (the caller's, the one
  // waiting here, the one being written), so a save in play allocates nothing once they have
  // grown to the size of the file.
  std::string pending;
  bool hasPending = false;
  bool busy = false;
  bool stop = false;
  std::optional<std::string> failure;  // the latest failure not yet reported
  FilePaths paths;
  std::thread thread;

  explicit Writer(const fs::path& file) : paths(FilePaths::of(file)), thread([this] { run(); }) {}

  ~Writer() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
    thread.join();
  }

  // Takes `contents`, leaving a spare buffer in its place.
  void submit(std::string& contents) {
    {
      std::lock_guard lock(mutex);
      pending.swap(contents);
      hasPending = true;
    }
    wake.notify_all();
  }

  // The failure since the last call, after every write handed over has finished.
  std::optional<std::string> waitIdle() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [&] { return !hasPending && !busy; });
    return std::exchange(failure, std::nullopt);
  }

  std::optional<std::string> takeFailure() {
    std::lock_guard lock(mutex);
    return std::exchange(failure, std::nullopt);
  }

  void run() {
    std::string contents;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || hasPending; });
      if (!hasPending) return;  // stopping with nothing left to write
      contents.swap(pending);
      hasPending = false;
      busy = true;
      lock.unlock();
      std::optional<std::string> error = PreferenceStore::writeFile(paths, contents);
      lock.lock();
      busy = false;
      if (error) failure = std::move(error);
      if (!hasPending) idle.notify_all();
    }
  }
};

fs::path PreferenceStore::fileIn(const fs::path& dataDir) {
  return dataDir / kFileName;
}

std::vector<fs::path> PreferenceStore::setAsideCopies(const fs::path& file) {
  std::vector<fs::path> copies;
  const std::string prefix = file.filename().string() + kDamagedSuffix;
  std::error_code error;
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().filename().string().starts_with(prefix)) copies.push_back(entry.path());
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

PreferenceStore::PreferenceStore(fs::path file) : path_(std::move(file)) {
  load();
}

PreferenceStore::~PreferenceStore() {
  flush();
}

int PreferenceStore::getInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void PreferenceStore::setInt(const std::string& key, int value) {
  auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted && it->second == value) return;
  it->second = value;
  dirty_ = true;
}

bool PreferenceStore::hasKey(const std::string& key) const {
  return values_.contains(key);
}

void PreferenceStore::deleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void PreferenceStore::deleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

void PreferenceStore::load() {
  // What is read must be what was last asked to be written.
  flush();
  values_.clear();
  dirty_ = false;
  keepDamagedFile_ = false;
  ReadResult read = readAll(path_, kMaxFileBytes);
  if (!read.text) {
    // ENOTDIR: a file stands where a folder of the path should be, so ours cannot exist either.
    if (read.tooLarge) {
      setAside("is larger than " + std::to_string(kMaxFileBytes) + " bytes", false, {});
    } else if (read.error != ENOENT && read.error != ENOTDIR) {
      setAside("cannot be read: " + errnoText(read.error), false, {});
    }
    return;
  }
  std::string reason;
  std::vector<std::string> badKeys;
  auto values = parseValues(*read.text, reason, badKeys);
  if (!values) {
    setAside(reason, false, {});
    return;
  }
  values_ = std::move(*values);
  if (badKeys.empty()) return;
  std::string names;
  for (const std::string& key : badKeys) {
    if (!names.empty()) names += ", ";
    names += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  setAside(std::string(badKeys.size() == 1 ? "key " : "keys ") + names +
               (badKeys.size() == 1 ? " holds" : " hold") +
               " no 32-bit integer and reads as its default, every other key is kept",
           true, *read.text);
  // The next save writes the file without them; the copy keeps what was there.
  if (!keepDamagedFile_) dirty_ = true;
}

fs::path PreferenceStore::setAside(const std::string& reason, bool copy, const std::string& text) {
  const std::string stamp = utcStamp();
  const char* after = copy ? "" : ", starting from defaults";
  int error = 0;
  // Another copy set aside in the same second, or anything else of that name, is left alone.
  for (int n = 1; n <= 1000; ++n) {
    fs::path aside = path_;
    aside += std::string(kDamagedSuffix) + "-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
    error = copy ? writeNewFile(aside, text) : renameWithoutReplacing(path_, aside);
    if (error == EEXIST || error == ENOTEMPTY) continue;
    if (error != 0) break;
    Log::warning("preferences " + path_.string() + " " + reason + "; " +
                 (copy ? "a copy as it was is kept as " : "set aside as ") + aside.string() +
                 after);
    return aside;
  }
  keepDamagedFile_ = true;
  Log::warning("preferences " + path_.string() + " " + reason + "; could not set it aside (" +
               errnoText(error) + "), so it is left as it is and nothing is saved over it" + after);
  return {};
}

// Written by hand into a kept buffer, as the JSON library would write it (one space of
// indent): the snapshot in play is saved every few seconds, and building a JSON document for it
// allocated for every key.
void PreferenceStore::serialize(std::string& text) const {
  text.clear();
  if (values_.empty()) {
    text += "{}\n";
    return;
  }
  text += "{\n";
  bool first = true;
  for (const auto& [key, value] : values_) {
    if (!first) text += ",\n";
    first = false;
    text += ' ';
    const bool plain = std::all_of(key.begin(), key.end(), [](char ch) {
      return ch >= 0x20 && ch <= 0x7e && ch != '"' && ch != '\\';
    });
    if (plain) {
      text += '"';
      text += key;
      text += '"';
    } else {
      // Keys are the game's own ASCII literals; any other is escaped by the library, and one
      // that is not valid UTF-8 is written with replacement characters rather than failing the
      // whole save.
      text += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    text += ": ";
    char number[16];
    const auto [end, ec] = std::to_chars(number, number + sizeof number, value);
    text.append(number, end);
  }
  text += "\n}\n";
}

PreferenceStore::FilePaths PreferenceStore::FilePaths::of(const fs::path& file) {
  FilePaths p;
  p.file = file;
  p.temporary = file;
  p.temporary += kTemporarySuffix;
  p.folder = file.parent_path();
  if (p.folder.empty()) p.folder = ".";
  return p;
}

bool PreferenceStore::save() {
  // A background write still to come would otherwise land after this one.
  const bool earlierWritten = flush();
  if (!dirty_) return earlierWritten;
  if (keepDamagedFile_) {
    Log::warning("preferences not saved to " + path_.string() +
                 ": the damaged file there could not be set aside");
    return false;
  }
  std::string text;
  serialize(text);
  if (std::optional<std::string> error = writeFile(FilePaths::of(path_), text)) {
    Log::warning(*error);
    return false;
  }
  dirty_ = false;
  return true;
}

void PreferenceStore::saveInBackground() {
  if (writer_) collectBackgroundFailure();
  if (!dirty_) return;
  // Said once, by the save at the end of the run, rather than at every snapshot in play.
  if (keepDamagedFile_) return;
  if (!writer_) writer_ = std::make_unique<Writer>(path_);
  serialize(outgoing_);
  writer_->submit(outgoing_);
  dirty_ = false;
}

bool PreferenceStore::flush() {
  if (!writer_) return true;
  std::optional<std::string> error = writer_->waitIdle();
  if (!error) return true;
  Log::warning(*error);
  dirty_ = true;
  return false;
}

bool PreferenceStore::collectBackgroundFailure() {
  std::optional<std::string> error = writer_->takeFailure();
  if (!error) return true;
  Log::warning(*error);
  dirty_ = true;
  return false;
}

std::optional<std::string> PreferenceStore::writeFile(const FilePaths& paths,
                                                      const std::string& contents) {
  const fs::path& path = paths.file;
  const fs::path& folder = paths.folder;
  const fs::path& temporary = paths.temporary;
  auto fail = [&](const std::string& step, int error) -> std::optional<std::string> {
    ::unlink(temporary.c_str());
    return "preferences not saved to " + path.string() + ": " + step + ": " + errnoText(error);
  };
  const auto openTemporary = [&] {
    return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  };

  {
    FileDescriptor fd(openTemporary());
    // The folder is made only when it is missing: a save in play finds it there.
    if (fd.get() < 0 && errno == ENOENT) {
      std::error_code dirError;
      fs::create_directories(folder, dirError);
      if (dirError) {
        return "preferences not saved: cannot create " + folder.string() + ": " +
               dirError.message();
      }
      fd.retry(openTemporary());
    }
    if (fd.get() < 0) return fail("open " + temporary.string(), errno);
    if (!writeAll(fd.get(), contents)) return fail("write", errno);
    if (::fsync(fd.get()) != 0) return fail("fsync", errno);
    if (fd.close() != 0) return fail("close", errno);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("rename", errno);

  // The rename is only durable once the folder entry itself reaches the disk.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return fail("open folder", errno);
  // Some file systems cannot sync a folder (EINVAL); the data itself is already synced there.
  if (::fsync(dir.get()) != 0 && errno != EINVAL) return fail("fsync folder", errno);
  return std::nullopt;
}

}  // namespace eng
