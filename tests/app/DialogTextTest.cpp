#include "engine/app/DialogText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

namespace {

struct WrapCase {
  const char* name;
  std::string text;
  std::size_t width;
  std::string expected;
};

class DialogTextTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(DialogTextTest, BreaksAtSpacesWithinTheWidth) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(eng::wrapForDialog(c.text, c.width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogTextTest,
    ::testing::Values(WrapCase{"short", "the game cannot start", 60, "the game cannot start"},
                      WrapCase{"words", "row 3 (ID 3), field \"type\": 99", 12,
                               "row 3 (ID\n3), field\n\"type\": 99"},
                      WrapCase{"exact", "abcd efgh", 4, "abcd\nefgh"},
                      WrapCase{"long word", "at /a/very/long/path.json: bad", 8,
                               "at\n/a/very/\nlong/pat\nh.json:\nbad"},
                      WrapCase{"breaks kept", "first line\nsecond", 60, "first line\nsecond"},
                      WrapCase{"spaces", "a  b ", 60, "a b"},
                      // Each of these characters is two bytes: the width counts characters, and a
                      // break never splits one.
                      WrapCase{"utf-8", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9", 2,
                               "\xc3\xa9\xc3\xa9\n\xc3\xa9\xc3\xa9\n\xc3\xa9"}),
    [](const ::testing::TestParamInfo<WrapCase>& param) {
      std::string name = param.param.name;
      for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(DialogTextLines, ARealContentErrorFitsItsLines) {
  const std::string message =
      "the game cannot start: /home/player/.local/share/wheelshot/assets/DataAssets/"
      "DateManager.json: stagetables row 3 (ID 3), field \"type\": 99 is no level type "
      "(0 normal, 1 boss, 2 crazy, 3 happy)";
  const std::string wrapped = eng::wrapForDialog(message, 60);
  std::istringstream lines(wrapped);
  std::string line, joined;
  int count = 0;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 60u) << line;
    EXPECT_FALSE(line.empty());
    joined += line;
    ++count;
  }
  EXPECT_GE(count, 3);
  // Nothing is lost but the spaces the breaks replaced.
  std::string squeezed;
  for (char ch : message) {
    if (ch != ' ') squeezed += ch;
  }
  std::string joinedSqueezed;
  for (char ch : joined) {
    if (ch != ' ') joinedSqueezed += ch;
  }
  EXPECT_EQ(joinedSqueezed, squeezed);
}

}  // namespace
