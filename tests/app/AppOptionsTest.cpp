#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"

namespace {

TEST(AppOptionsTest, GamesCountsAutoplayedGamesAndIsCheckedLikeEveryNumber) {
  EXPECT_EQ(eng::AppOptions::parse({"--autoplay"}).games, 1);
  EXPECT_EQ(eng::AppOptions::parse({"--autoplay", "--games", "200"}).games, 200);
  const std::vector<std::string> bad[] = {
      {"--autoplay", "--games", "0"},
      {"--autoplay", "--games", "-3"},
      {"--autoplay", "--games", "1000001"},
      {"--autoplay", "--games", "99999999999999999999"},
      {"--autoplay", "--games"},
      {"--games", "5"},
  };
  for (const auto& args : bad) {
    EXPECT_THROW(eng::AppOptions::parse(args), std::invalid_argument) << args.back();
  }
}

TEST(AppOptionsTest, SkillNamesAPlayerModelOfTheAutoplay) {
  EXPECT_FALSE(eng::AppOptions::parse({"--autoplay"}).skill.has_value());
  for (const std::string skill : {"novice", "casual", "expert", "legacy"}) {
    EXPECT_EQ(eng::AppOptions::parse({"--autoplay", "--skill", skill}).skill, skill);
  }
  const std::vector<std::string> bad[] = {
      {"--autoplay", "--skill", "Expert"},
      {"--autoplay", "--skill", ""},
      {"--autoplay", "--skill"},
      {"--skill", "casual"},
  };
  for (const auto& args : bad) {
    EXPECT_THROW(eng::AppOptions::parse(args), std::invalid_argument) << args.back();
  }
}

}  // namespace

namespace {

TEST(AppOptionsTest, DesignerTakesTheLevelItsJumpGoesToAndPlayersHaveNone) {
  EXPECT_FALSE(eng::AppOptions::parse({}).designer.has_value());
  EXPECT_EQ(eng::AppOptions::parse({"--designer", "12"}).designer, 12);
  const std::vector<std::string> bad[] = {{"--designer"}, {"--designer", "0"}, {"--designer", "x"}};
  for (const auto& args : bad) {
    EXPECT_THROW(eng::AppOptions::parse(args), std::invalid_argument) << args.back();
  }
}

}  // namespace
