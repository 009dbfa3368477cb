#pragma once

#include <cstdint>

class GameInstance;

// The saved game that the menu can continue after the app was closed: a snapshot of the game
// state in the preference store, and the restore from it.
class GameProgress {
 public:
  // Written at the start of every normal level and periodically while one is played. It holds
  // the bullets carried into the level and the level's own index.
  static void SaveProgress(const GameInstance& state);
  // The same, saving `level` as the level a continue starts. During a special level the score
  // already holds the points of the level before it and not yet the special level's own, so a
  // continue starts the level after it.
  static void SaveProgress(const GameInstance& state, std::int32_t level);

  // Restores the state one level short of the saved one, so the ordinary next-level step starts
  // the saved level and adds its bullets to the carried ones. The menu then sets the refill
  // counters and bonus bullets for the new session itself. The continued game starts with the
  // hand gun, as a new one does.
  static void ContinueProgress(GameInstance& state);
};
