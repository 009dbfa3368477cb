#include "game/tools/DifficultyCurve.h"

#include <cstdio>
#include <fstream>

void DifficultyCurve::Reached(int game, int level) {
  Row& row = rows_[level];
  if (row.lastReachedBy == game) return;
  row.lastReachedBy = game;
  ++row.reached;
}

void DifficultyCurve::Ended(int game, int level, bool won, int bulletsLeft, int shots,
                            int scoreGained) {
  Reached(game, level);
  Row& row = rows_[level];
  ++row.attempts;
  row.bulletsLeft += bulletsLeft;
  row.shots += shots;
  row.scoreGained += scoreGained;
  if (won && row.lastWonBy != game) {
    row.lastWonBy = game;
    ++row.won;
  }
}

void DifficultyCurve::WriteCsv(std::ostream& out) const {
  out << "skill,level,reached,won,attempts,mean_bullets_left,mean_shots,mean_score_gained\n";
  char line[160];
  for (const auto& [level, row] : rows_) {
    const double n = row.attempts > 0 ? static_cast<double>(row.attempts) : 1.0;
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%.2f,%.2f,%.2f\n", level, row.reached, row.won,
                  row.attempts, static_cast<double>(row.bulletsLeft) / n,
                  static_cast<double>(row.shots) / n, static_cast<double>(row.scoreGained) / n);
    out << skill << ',' << line;
  }
}

bool DifficultyCurve::WriteCsv(const std::string& path) const {
  std::ofstream out(path, std::ios::trunc);
  if (!out) return false;
  WriteCsv(out);
  return static_cast<bool>(out);
}
