#pragma once

class GameInstance;

// The saved game that the menu can continue after the app was closed: a snapshot of the game
// state in the preference store, and the restore from it.
class GameProgress {
 public:
  // Written at the start of every normal level and periodically while one is played. It holds
  // the bullets carried into the level and the level's own index.
  static void SaveProgress(const GameInstance& state);

  // Restores the state one level short of the saved one, so the ordinary next-level step starts
  // the saved level and adds its bullets to the carried ones. The menu then sets the refill
  // counters and bonus bullets for the new session itself.
  static void ContinueProgress(GameInstance& state);
};
