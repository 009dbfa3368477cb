#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using eng::LogCapture;
using eng::LogLevel;
using eng::PreferenceStore;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    file_ = PreferenceStore::fileIn(root_ / "data");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void writeFile(const std::string& text) {
    fs::create_directories(file_.parent_path());
    std::ofstream(file_, std::ios::binary) << text;
  }
  static std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The one copy set aside so far (empty, with a failure, when there is not exactly one).
  fs::path damagedFile() const {
    const auto copies = PreferenceStore::setAsideCopies(file_);
    EXPECT_EQ(copies.size(), 1u);
    return copies.size() == 1 ? copies[0] : fs::path();
  }
  void removeCopies() const {
    for (const auto& copy : PreferenceStore::setAsideCopies(file_)) fs::remove_all(copy);
  }

  fs::path root_;
  fs::path file_;
};

TEST_F(PreferenceStoreTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
  const std::map<std::string, int> values = {{"BESTSCORD", 1234},
                                             {"Last time Scord", -7},
                                             {"music", 0},
                                             {"lowest", INT_MIN},
                                             {"highest", INT_MAX},
                                             {"quote \" and \\ slash", 5},
                                             {"niveau \xC3\xA9t\xC3\xA9", 9}};
  {
    LogCapture log;
    PreferenceStore store(file_);  // folder does not exist yet
    for (const auto& [key, value] : values) store.setInt(key, value);
    EXPECT_TRUE(store.hasUnsavedChanges());
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.hasUnsavedChanges());
    store.setInt("unsaved", 1);
    EXPECT_EQ(log.lines().size(), 0u);
  }
  LogCapture log;
  PreferenceStore reopened(file_);
  EXPECT_EQ(reopened.snapshot(), values);
  EXPECT_FALSE(reopened.hasKey("unsaved"));
  EXPECT_EQ(log.lines().size(), 0u);
  // Nothing but the file itself is left in the folder.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
    EXPECT_EQ(entry.path(), file_);
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

// The file reads as the JSON library itself writes such an object (one space of indent), in
// the foreground and the background alike, whatever the keys hold.
TEST_F(PreferenceStoreTest, TheFileIsWrittenAsTheJsonLibraryWritesIt) {
  const std::vector<std::map<std::string, int>> cases = {
      {},
      {{"BESTSCORD", 0}},
      {{"lowest", INT_MIN}, {"highest", INT_MAX}, {"Last time Scord", -7}, {"", 3}},
      {{"quote \" and \\ slash", 5}, {"tab\tnew\nline\x01\x7f", 6}},
      {{"niveau \xC3\xA9t\xC3\xA9", 9}, {"broken \xff\xC3", 10}},
  };
  for (bool background : {false, true}) {
    for (const auto& values : cases) {
      SCOPED_TRACE(testing::Message() << values.size() << " keys, background " << background);
      fs::remove(file_);
      {
        PreferenceStore store(file_);
        store.deleteAll();
        for (const auto& [key, value] : values) store.setInt(key, value);
        store.setInt("changed", 1);
        store.deleteKey("changed");
        if (background) {
          store.saveInBackground();
          ASSERT_TRUE(store.flush());
        } else {
          ASSERT_TRUE(store.save());
        }
      }
      nlohmann::json doc = nlohmann::json::object();
      for (const auto& [key, value] : values) doc[key] = value;
      EXPECT_EQ(readFile(file_),
                doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    }
  }
}

TEST_F(PreferenceStoreTest, MissingKeysReadAsTheDefaultAndDeletedKeysStayDeleted) {
  PreferenceStore store(file_);
  EXPECT_EQ(store.getInt("SOUND"), 0);
  EXPECT_EQ(store.getInt("SOUND", 1), 1);
  EXPECT_FALSE(store.hasKey("SOUND"));
  store.setInt("SOUND", 0);
  store.setInt("MUSIC", 0);
  EXPECT_TRUE(store.hasKey("SOUND"));
  EXPECT_EQ(store.getInt("SOUND", 1), 0);
  // Keys are case-sensitive.
  EXPECT_FALSE(store.hasKey("sound"));
  ASSERT_TRUE(store.save());

  store.deleteKey("SOUND");
  store.deleteKey("never there");
  ASSERT_TRUE(store.save());
  PreferenceStore reopened(file_);
  EXPECT_EQ(reopened.snapshot(), (std::map<std::string, int>{{"MUSIC", 0}}));
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesTheStoreOnDisk) {
  {
    PreferenceStore store(file_);
    store.setInt("a", 1);
    store.setInt("b", 2);
    ASSERT_TRUE(store.save());
    store.deleteAll();
    EXPECT_TRUE(store.snapshot().empty());
    ASSERT_TRUE(store.save());
  }
  LogCapture log;
  PreferenceStore reopened(file_);
  EXPECT_TRUE(reopened.snapshot().empty());
  EXPECT_TRUE(fs::exists(file_));
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(PreferenceStoreTest, LoadDropsUnsavedChanges) {
  PreferenceStore store(file_);
  store.setInt("kept", 1);
  ASSERT_TRUE(store.save());
  store.setInt("kept", 2);
  store.setInt("dropped", 3);
  store.load();
  EXPECT_EQ(store.snapshot(), (std::map<std::string, int>{{"kept", 1}}));
  EXPECT_FALSE(store.hasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, ADamagedFileIsSetAsideWithOneWarningAndTheStoreStartsEmpty) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"garbage",
       "\x7f"
       "ELF\x01\x02 not json at all"},
      {"empty file", ""},
      {"truncated", "{\n \"BESTSCORD\": 12,\n \"MUSIC\": "},
      {"trailing text", "{\"a\": 1} {\"b\": 2}"},
      {"array", "[1, 2, 3]"},
      {"plain number", "42"},
      {"invalid UTF-8 key", "{\"\xff\": 1}"},
      {"larger than a save can be",
       "{" + std::string(PreferenceStore::kMaxFileBytes, ' ') + "\"BESTSCORD\": 12}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    removeCopies();
    writeFile(c.text);
    LogCapture log;
    PreferenceStore store(file_);
    EXPECT_TRUE(store.snapshot().empty());
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(file_.string()));
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(readFile(damagedFile()), c.text);

    // The game goes on: new values save and come back without complaint.
    store.setInt("BESTSCORD", 3);
    ASSERT_TRUE(store.save());
    log.clear();
    PreferenceStore reopened(file_);
    EXPECT_EQ(reopened.getInt("BESTSCORD"), 3);
    EXPECT_EQ(log.lines().size(), 0u);
  }
}

// One key of the wrong kind costs that key alone: it reads as its default, the others are
// kept, and the file as it was stays beside the store until nothing of it is needed.
TEST_F(PreferenceStoreTest, AKeyThatIsNoIntegerReadsAsItsDefaultAndTheOthersAreKept) {
  const struct {
    const char* what;
    const char* value;
  } cases[] = {
      {"string value", "\"3\""},
      {"fraction", "1.5"},
      {"exponent", "1e3"},
      {"bool value", "true"},
      {"null value", "null"},
      {"nested object", "{\"b\": 1}"},
      {"above int32", "2147483648"},
      {"below int32", "-2147483649"},
      {"far above int64", "99999999999999999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    removeCopies();
    const std::string text = std::string("{\"BESTSCORD\": 40, \"Last time Level\": ") + c.value +
                             ", \"Can load game\": 1}";
    writeFile(text);
    LogCapture log;
    PreferenceStore store(file_);
    EXPECT_EQ(store.snapshot(),
              (std::map<std::string, int>{{"BESTSCORD", 40}, {"Can load game", 1}}));
    EXPECT_EQ(store.getInt("Last time Level", -1), -1);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("\"Last time Level\""));
    EXPECT_EQ(readFile(damagedFile()), text);
    // The file is written again without the bad key; the copy beside it stays as it was.
    ASSERT_TRUE(store.save());
    log.clear();
    EXPECT_EQ(PreferenceStore(file_).snapshot(), store.snapshot());
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_EQ(readFile(damagedFile()), text);
  }
}

// A copy set aside may be the only record of a player's progress: a second damage gets a name
// of its own, and nothing of the names a copy would take is written over.
TEST_F(PreferenceStoreTest, EveryDamageKeepsItsOwnCopyAndNothingIsWrittenOverOne) {
  writeFile("first damage");
  { PreferenceStore store(file_); }
  writeFile("{\"a\": \"second damage\"}");
  { PreferenceStore store(file_); }
  writeFile("third damage");
  {
    PreferenceStore store(file_);
    store.setInt("BESTSCORD", 5);
    ASSERT_TRUE(store.save());
  }
  std::vector<std::string> texts;
  for (const auto& copy : PreferenceStore::setAsideCopies(file_)) texts.push_back(readFile(copy));
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"first damage", "third damage",
                                             "{\"a\": \"second damage\"}"}));

  // Folders in the way of the names this second and the next would give are left alone.
  removeCopies();
  std::vector<fs::path> inTheWay;
  for (int later = 0; later < 3; ++later) {
    const std::time_t when = std::time(nullptr) + later;
    std::tm utc{};
    gmtime_r(&when, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    fs::path folder = file_;
    folder += std::string(PreferenceStore::kDamagedSuffix) + "-" + stamp;
    fs::create_directories(folder);
    std::ofstream(folder / "keep") << "kept";
    inTheWay.push_back(folder);
  }
  writeFile("fourth damage");
  {
    LogCapture log;
    PreferenceStore store(file_);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    store.setInt("BESTSCORD", 6);
    ASSERT_TRUE(store.save());
  }
  int fourth = 0;
  for (const auto& copy : PreferenceStore::setAsideCopies(file_)) {
    if (fs::is_regular_file(copy) && readFile(copy) == "fourth damage") ++fourth;
  }
  EXPECT_EQ(fourth, 1);
  for (const auto& folder : inTheWay) EXPECT_EQ(readFile(folder / "keep"), "kept");
  EXPECT_EQ(PreferenceStore(file_).getInt("BESTSCORD"), 6);
}

TEST_F(PreferenceStoreTest, BoundaryValuesInAHandWrittenFileAreAccepted) {
  writeFile("{\"min\": -2147483648, \"max\": 2147483647, \"zero\": -0}");
  LogCapture log;
  PreferenceStore store(file_);
  EXPECT_EQ(store.snapshot(),
            (std::map<std::string, int>{{"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}}));
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsSetAsideToo) {
  fs::create_directories(file_ / "inside");  // a folder where the file should be
  LogCapture log;
  PreferenceStore store(file_);
  EXPECT_TRUE(store.snapshot().empty());
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
  EXPECT_TRUE(fs::is_directory(damagedFile() / "inside"));
  store.setInt("a", 1);
  EXPECT_TRUE(store.save());
}

TEST_F(PreferenceStoreTest, AFailedSaveKeepsTheValuesAndTriesAgainNextTime) {
  // The data folder's place is taken by a file, so the folder cannot be made.
  fs::create_directories(root_);
  std::ofstream(root_ / "data") << "in the way";
  PreferenceStore store(file_);
  store.setInt("BESTSCORD", 99);
  LogCapture log;
  EXPECT_FALSE(store.save());
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_EQ(store.getInt("BESTSCORD"), 99);

  fs::remove(root_ / "data");
  EXPECT_TRUE(store.save());
  EXPECT_EQ(PreferenceStore(file_).getInt("BESTSCORD"), 99);
}

TEST_F(PreferenceStoreTest, SavingWithoutChangesLeavesTheFileAlone) {
  PreferenceStore store(file_);
  store.setInt("a", 1);
  ASSERT_TRUE(store.save());
  // A file edited behind the store's back is not overwritten by a save with nothing new...
  writeFile("{\"a\": 5}");
  store.setInt("a", 1);  // same value: not a change
  EXPECT_TRUE(store.save());
  EXPECT_EQ(PreferenceStore(file_).getInt("a"), 5);
  // ...but a real change writes the whole contents.
  store.setInt("b", 2);
  EXPECT_TRUE(store.save());
  EXPECT_EQ(PreferenceStore(file_).snapshot(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
}

// Saves handed to the writer thread land in the order they were made, a synchronous save after
// them is never overtaken by one of them, and the store's end waits for the last of them.
TEST_F(PreferenceStoreTest, BackgroundSavesLandInOrderAndBeforeALaterSave) {
  {
    PreferenceStore store(file_);
    for (int i = 1; i <= 50; ++i) {
      store.setInt("level", i);
      store.saveInBackground();
      EXPECT_FALSE(store.hasUnsavedChanges());
    }
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(PreferenceStore(file_).getInt("level"), 50);

    store.setInt("level", 51);
    store.saveInBackground();
    store.setInt("level", 52);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(PreferenceStore(file_).getInt("level"), 52);
    store.setInt("level", 53);
    store.saveInBackground();
  }
  EXPECT_EQ(PreferenceStore(file_).getInt("level"), 53) << "the last write was dropped";
  EXPECT_FALSE(fs::exists(fs::path(file_.string() + PreferenceStore::kTemporarySuffix)));
}

// A background write that fails is reported once on the main thread, and the next save writes
// the contents again.
TEST_F(PreferenceStoreTest, AFailedBackgroundSaveIsReportedAndWrittenAgain) {
  fs::create_directories(root_);
  std::ofstream(root_ / "data") << "in the way";
  PreferenceStore store(file_);
  store.setInt("BESTSCORD", 99);
  LogCapture log;
  store.saveInBackground();
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_TRUE(store.flush()) << "a failure is reported once";

  fs::remove(root_ / "data");
  store.saveInBackground();
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
  EXPECT_EQ(PreferenceStore(file_).getInt("BESTSCORD"), 99);
}

}  // namespace
