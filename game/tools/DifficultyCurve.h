#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

// What a run of autoplayed games says about each level: how many games reached it and won it,
// and, over the attempts that ended (a relive makes a second attempt at the same level), the
// bullets left, the shots fired and the score gained. Written as CSV for scripts/curve.sh; the
// attempt count is kept so tables from several runs can be merged.
class DifficultyCurve {
 public:
  // A game (numbered from 0) has started `level`; counted once per game.
  void Reached(int game, int level);
  // An attempt at `level` ended.
  void Ended(int game, int level, bool won, int bulletsLeft, int shots, int scoreGained);

  // The player model the games were played by: every row of the table carries it, so the
  // tables of several models can be merged into one.
  std::string skill;

  // skill,level,reached,won,attempts,mean_bullets_left,mean_shots,mean_score_gained
  void WriteCsv(std::ostream& out) const;
  bool WriteCsv(const std::string& path) const;

  struct Row {
    int reached = 0;
    int won = 0;
    int attempts = 0;
    std::int64_t bulletsLeft = 0;
    std::int64_t shots = 0;
    std::int64_t scoreGained = 0;
    int lastReachedBy = -1;
    int lastWonBy = -1;
  };
  const std::map<int, Row>& rows() const { return rows_; }

 private:
  std::map<int, Row> rows_;
};
