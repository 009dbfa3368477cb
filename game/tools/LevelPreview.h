#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {
class ContactSheet;
}

// Shows a designer a level of the table as the player meets it, without playing it: the menu
// hands over to the game scene at that level, the level's screen is passed, and the game is
// frozen at its first playing frame (both wheels with their targets, the boss, the bullet
// count, the gun) with the level's number over it. One level is saved as a PNG; a sheet is a
// contact sheet of every level of the table, numbered.
class LevelPreview : public eng::Component {
 public:
  // The level as the player sees it (1 = the table's first row).
  int level = 1;
  // For a sheet, the last level (0 = the table's last row); `level` is the first.
  int lastLevel = 0;
  bool sheet = false;
  std::filesystem::path output;
  // Ticks a level may take to come up before the preview gives up on it.
  int settleLimit = 600;

  LevelPreview();
  ~LevelPreview() override;

  void update() override;

  // False once a level failed to come up or a picture could not be saved.
  bool ok() const { return ok_; }
  bool done() const { return done_; }

  static void reflect(eng::TypeBuilder<LevelPreview>&) {}

 private:
  void openLevel();
  bool levelShows();
  void capture();
  void finish(bool ok);

  std::unique_ptr<eng::ContactSheet> contact_;
  int current_ = 0;
  int waited_ = 0;
  bool opening_ = false;
  bool ok_ = true;
  bool done_ = false;
};
