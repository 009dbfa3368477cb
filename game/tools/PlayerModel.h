#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Object.h"
#include "game/tools/PlayerSkill.h"

class Roulette;

// A player's eye and thumb for the autoplayer. It goes by what a player sees: where the
// targets and the gun are now, how far each wheel turned over the last fraction of a second
// and how fast its own bullets fly. From that it picks the target that comes in line with the
// gun soonest after its decision time, leads it by the bullet's flight, commits to the tap
// and makes it with a timing error drawn from its skill. It never reads the table's coming
// speed changes: a wheel that speeds up or turns back after the tap was planned makes it miss,
// as it makes a person miss.
class PlayerModel {
 public:
  explicit PlayerModel(PlayerSkill skill);

  const PlayerSkill& skill() const { return skill_; }
  void seed(std::uint64_t seed) { random_.seed(seed); }

  // Looks at the playfield on tick `now` of play; true when the tap it committed to is due
  // on the next tick (the caller queues it there).
  bool step(std::int64_t now);
  // A level ended or a screen came between: what it saw and planned no longer holds.
  void forget();
  // A gun held down (the Gatling stream) takes no other tap before `tick`.
  void holdUntil(std::int64_t tick);

  // Bullets fly this fast (units a second) until one has been seen.
  static constexpr float kFirstBulletSpeed = 100.0f;
  // Ticks from the touch to the bullet's flight, as this player plans it: the touch's own tick
  // fires the bullet and moves it, and what this player looks at was drawn before the wheel's
  // turn of the tick. Measured on wheels at a constant 1 to 3 degrees a frame with no timing
  // error: the hits centre on 0.
  static constexpr int kFireTicks = 0;

 private:
  struct Seen {
    std::int64_t tick = 0;
    float outer = 0.0f;  // world rotation of each wheel, degrees
    float inner = 0.0f;
  };
  struct Aimed {
    eng::ObjectId target;
    std::int64_t until = 0;  // the tick after which that shot has surely arrived
  };
  void look(std::int64_t now, const Roulette& wheel);
  // Degrees a second each wheel turned over the view time; none before it has seen that long.
  std::optional<float> turnRate(bool inner) const;
  // Seconds from now to the tap that meets the best target, or none.
  struct Plan {
    double tapIn = 0.0;
    eng::ObjectId target;
    double arriveIn = 0.0;
  };
  std::optional<Plan> planWheel(std::int64_t now, const Roulette& wheel);
  std::optional<Plan> planThrown(const Roulette& wheel);
  int shotsAimedAt(eng::ObjectId target, std::int64_t now) const;

  PlayerSkill skill_;
  std::mt19937_64 random_;
  std::vector<Seen> seen_;  // oldest first, at most the view time
  eng::ObjectId wheel_;
  bool innerShown_ = false;
  float bulletSpeed_ = kFirstBulletSpeed;
  std::optional<std::int64_t> tapAt_;
  std::int64_t nextFree_ = 0;  // no tap is planned before this tick
  std::vector<Aimed> aimed_;
};
