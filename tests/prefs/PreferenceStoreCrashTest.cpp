#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CrashState.h"
#include "engine/core/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "prefs-crash-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// One run of the writer process with its standard output on a pipe.
class Writer {
 public:
  explicit Writer(const fs::path& file) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string program = PREFS_CRASH_WRITER;
    std::string argument = file.string();
    char* argv[] = {program.data(), argument.data(), nullptr};
    int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    readFd_ = fds[0];
    if (error != 0) {
      ::close(readFd_);
      throw std::runtime_error("cannot start " + program);
    }
  }
  ~Writer() {
    if (pid_ > 0) killAndWait();
    ::close(readFd_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // The next full line, or an empty string once the writer has gone.
  std::string readLine() {
    for (;;) {
      auto end = pending_.find('\n');
      if (end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      char buffer[512];
      ssize_t got = ::read(readFd_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return {};
      pending_.append(buffer, static_cast<std::size_t>(got));
    }
  }

  // Returns the writer's exit status as waitpid reports it.
  int killAndWait() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int readFd_ = -1;
  std::string pending_;
};

int numberAfter(const std::string& line, const std::string& word) {
  if (line.rfind(word + " ", 0) != 0) return -1;
  return std::stoi(line.substr(word.size() + 1));
}

// A writer killed at any moment must leave exactly one generation it saved (or was saving), never
// a mix of two and never a damaged file; the next writer picks up from that generation.
TEST(PreferenceStoreCrash, KilledWriterLeavesExactlyOneSavedGeneration) {
  TempDir dir;
  const fs::path file = eng::PreferenceStore::fileIn(dir.path() / "data");
  fs::path damaged = file;
  damaged += eng::PreferenceStore::kDamagedSuffix;

  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> savesBeforePause(0, 3);
  std::uniform_int_distribution<int> pauseMicroseconds(0, 3000);
  constexpr int kRounds = 100;
  int onDisk = 0;
  int killedBetweenSaveAndReport = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Writer writer(file);
    ASSERT_EQ(numberAfter(writer.readLine(), "ready"), onDisk);
    int reported = onDisk;
    auto takeSaved = [&](const std::string& line) {
      int saved = numberAfter(line, "saved");
      EXPECT_EQ(saved, reported + 1) << line;
      reported = saved;
    };
    // Waiting for a few saves first makes every round but the quick ones land inside the save
    // loop, whatever the disk's speed; the pause then picks the moment within a save.
    for (int wait = savesBeforePause(random); wait > 0; --wait) takeSaved(writer.readLine());
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicroseconds(random)));
    int status = writer.killAndWait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;
    for (std::string line = writer.readLine(); !line.empty(); line = writer.readLine()) {
      takeSaved(line);
    }
    ASSERT_FALSE(HasFailure());

    eng::LogCapture log;
    eng::PreferenceStore store(file);
    ASSERT_EQ(log.count(eng::LogLevel::Warning), 0) << "the file was damaged";
    ASSERT_FALSE(fs::exists(damaged));
    const int generation = store.getInt(crash_state::kGenerationKey, 0);
    // The save in flight when the kill came may or may not have landed; nothing else may show.
    ASSERT_TRUE(generation == reported || generation == reported + 1)
        << "found generation " << generation << ", last reported " << reported;
    ASSERT_EQ(store.snapshot(), crash_state::expected(generation));
    if (generation == reported + 1) ++killedBetweenSaveAndReport;
    onDisk = generation;
  }
  RecordProperty("generations", onDisk);
  RecordProperty("killed_between_save_and_report", killedBetweenSaveAndReport);
}

}  // namespace
