// Plays level after level of the game's save path until it is killed: continues the saved game
// as the menu's Continue does, then takes the level-start snapshot of each level and plays it
// for a few milliseconds. Reports on standard output "ready <level>" with the level it will play
// first once the saved game is read and "level <n>" once the snapshot of level n is taken, so the
// test knows what may have reached the disk.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "PlayState.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameTypes.h"
#include "game/core/GameProgress.h"
#include "game/core/PlayerSaver.h"

namespace {
void report(const std::string& line) {
  std::string text = line + "\n";
  // Unbuffered on purpose: a SIGKILL must not swallow a line about a snapshot already taken.
  if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::_Exit(3);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
    return 2;
  }
  registerGameTypes();
  eng::Engine engine;
  eng::PreferenceStore store(eng::PreferenceStore::fileIn(argv[1]));
  engine.setPrefs(&store);
  GameInstance state;
  int level = 0;
  if (PlayerSaver::GetBool(PlayerSaver::CANLOADGAME, false)) {
    // Continuing sets the level one lower: the next start replays the saved level.
    GameProgress::ContinueProgress(state);
    level = state.Level;
  }
  report("ready " + std::to_string(level + 1));
  for (;;) {
    ++level;
    play_state::atLevel(state, level);
    GameProgress::SaveProgress(state);
    report("level " + std::to_string(level));
    // A level lasts seconds and a write milliseconds: the level in play ends only once its
    // snapshot is written, however slow the disk is while the test runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    store.flush();
  }
}
