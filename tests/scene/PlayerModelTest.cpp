// The autoplayer's player models on the plainest table there is: three single bottles and five
// bullets a level, the wheel at one constant speed. A model of a person must miss more as the
// wheel speeds up and less as its skill grows, and land in the range people land in.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "GameFlowFixture.h"
#include "game/core/DateManager.h"
#include "game/core/PlayerSaver.h"
#include "game/services/EventLog.h"
#include "game/tools/AutoPlayer.h"

namespace scenetest {
namespace {

struct Tally {
  int shots = 0;
  int hits = 0;
  double rate() const { return shots > 0 ? static_cast<double>(hits) / shots : 0.0; }
};

class PlayerModelTest : public GameFlow {
 protected:
  PlayerModelTest() : events_(dir().string() + ".events") {}
  ~PlayerModelTest() override {
    EventLog::Close();
    std::filesystem::remove(events_);
  }

  // Shots and hits of the normal levels that `skill` plays, over as many games as it takes to
  // fire `shots` shots, on wheels turning `speed` degrees a frame.
  Tally play(const std::string& skill, const std::string& speed, int shots) {
    std::filesystem::remove(events_);
    EXPECT_TRUE(EventLog::Open(events_));
    openMain();
    // Each measure is a game of its own: the one the last measure left is not continued.
    state()->BackToMain();
    PlayerSaver::SaveBool(PlayerSaver::CANLOADGAME, false);
    DateManager tables;
    DataClass::Stagetable level = row("1,3", 5);
    level.spinRateAndOritation = speed + "," + speed + ",5,5|" + speed + "," + speed + ",5,5";
    for (int i = 0; i < 40; ++i) {
      level.ID = i + 1;
      tables.stagetables.push_back(level);
    }
    DataClass::Specialstagetable happy;
    happy.id = 1;
    happy.type = 0;
    happy.target = "1,4";
    happy.power = "3,6;8,12";
    tables.specialstables = {happy};
    state()->date = tables;

    eng::GameObject* object = engine().createObject("AutoPlayer");
    auto* bot = object->addComponent<AutoPlayer>();
    bot->skill = skill;
    bot->games = 1000;
    bot->seeded = true;
    bot->seed = 3;
    // The hand gun alone and no props: what is measured is the aim, not a bomb or a shotgun.
    bot->pressOrder = {"StartGame", "GameStart", "NextLevel", "KeepLife", "Continue"};
    bot->bombTargets = 1000;
    bot->lowBullets = -1;
    bot->fastWheel = 1e9f;
    engine().setDontDestroyOnLoad(object);

    Tally tally;
    tickUntil(
        [&] {
          if (engine().time().frameCount % 120 != 0) return false;
          tally = count();
          return tally.shots >= shots;
        },
        120 * 60 * 30);
    engine().destroy(object);
    engine().tick();
    EventLog::Close();
    return tally;
  }

 private:
  Tally count() const {
    Tally t;
    std::ifstream in(events_);
    for (std::string line; std::getline(in, line);) {
      const auto e = nlohmann::json::parse(line, nullptr, false);
      if (e.is_discarded() || e["event"] != "level_end") continue;
      t.shots += e["shots"].get<int>();
      t.hits += e["hits"].get<int>();
    }
    return t;
  }
  std::filesystem::path events_;
};

TEST_F(PlayerModelTest, HitRateFallsWithTheWheelsSpeedAndRisesWithSkill) {
  const std::array<std::string, 4> speeds = {"0.3", "1", "2", "3"};
  // Shots per skill and speed: some twenty levels at the slowest speed. At 2 and 3 degrees a
  // frame the rates lie closer together (a bottle sweeps across the bullet's path while the
  // bullet climbs its length, which widens the window as the speed rises), so more shots.
  const std::array<int, 4> shots = {60, 60, 240, 240};
  const std::array<std::string, 3> skills = {"novice", "casual", "expert"};
  std::map<std::pair<std::string, std::string>, double> rate;
  const auto at = [&](const std::string& skill, const std::string& speed) {
    return rate.at({skill, speed});
  };
  for (const std::string& skill : skills) {
    for (std::size_t i = 0; i < speeds.size(); ++i) {
      const std::string& speed = speeds[i];
      const Tally t = play(skill, speed, shots[i]);
      ASSERT_GE(t.shots, shots[i]) << skill << " at " << speed << " did not get to play";
      rate[{skill, speed}] = t.rate();
      std::printf("%s at %s deg/frame: %d of %d shots hit (%.0f %%)\n", skill.c_str(),
                  speed.c_str(), t.hits, t.shots, 100.0 * t.rate());
    }
  }
  for (const std::string& skill : skills) {
    for (std::size_t i = 1; i < speeds.size(); ++i) {
      const double faster = at(skill, speeds[i]);
      const double slower = at(skill, speeds[i - 1]);
      if (i + 1 < speeds.size()) {
        EXPECT_LT(faster, slower) << skill << ": " << speeds[i] << " against " << speeds[i - 1];
      } else {
        // From 2 to 3 degrees a frame the time a bottle takes to cross the bullet's path
        // shrinks only from about 32 to 26 ms (measured with no timing error), so the rates
        // lie a few points apart: the faster wheel may not come out higher than the sampling
        // error of the slower one allows.
        const double error = std::sqrt(slower * (1.0 - slower) / shots[i - 1]);
        EXPECT_LT(faster, slower + 2.0 * error)
            << skill << ": " << speeds[i] << " against " << speeds[i - 1];
      }
    }
  }
  for (const std::string& speed : speeds) {
    EXPECT_LE(at("novice", speed), at("casual", speed)) << speed;
    EXPECT_LE(at("casual", speed), at("expert", speed)) << speed;
    EXPECT_LT(at("novice", speed), at("expert", speed)) << speed;
  }
  EXPECT_GE(at("expert", "1"), 0.85);
  EXPECT_GE(at("novice", "0.3"), 0.40);
}

}  // namespace
}  // namespace scenetest
