#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/tools/DifficultyCurve.h"
#include "game/tools/PlayerModel.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

// Plays the game like a player, for headless runs, soak tests and the difficulty curve: it
// presses through the menu, the screens and the pop-ups, takes the guns it is offered (and asks
// for one when the new-gun button shows), shoots as a player of its `skill` does (PlayerModel:
// it leads the targets it sees, after a decision time and with a timing error; the Gatling gun
// is held for a short stream, the others tapped), and prints a line when a level ends and when
// it takes a gun or one runs out. It stops the run when the game is over and no relive is left.
// The skill "legacy" is the first bot, kept for tests of the flow: it fires only when a target
// is in line with the gun now and no bullet of its own is still in flight.
class AutoPlayer : public eng::Component {
 public:
  // Controls it presses when they show, first match first. It never presses the way home:
  // a game over without a relive ends its run. Every gift is opened and whatever it brings is
  // taken.
  std::vector<std::string> pressOrder = {"OpenGift", "SetBomb",   "SetLaser",  "SetUnuseButtle",
                                         "SetGun",   "StartGame", "GameStart", "NextLevel",
                                         "KeepLife", "Continue",  "GetAdGun"};
  // novice, casual, expert or legacy.
  std::string skill = PlayerSkill::kDefault;
  // Ticks between two presses, so a screen has time to change.
  int pressInterval = 45;
  // Shortest wait between two shots of the legacy bot, in ticks (a player's thumb is not a
  // machine gun); the models have their own.
  int shotInterval = 12;
  // Where it touches the playfield, from 0 to 1 across and down the screen.
  float touchX = 0.5f;
  float touchY = 0.62f;
  // When it spends a prop, as a player would: the bomb with at least `bombTargets` targets left
  // and fewer spare bullets than `bombSpare`; infinite bullets with `lowBullets` or fewer left;
  // the laser once the outer wheel can turn at `fastWheel` degrees per frame or more.
  int bombTargets = 4;
  int bombSpare = 3;
  int lowBullets = 3;
  float fastWheel = 0.8f;
  // How long it holds a gun that fires while held, in ticks: a stream of a few bullets.
  int holdTicks = 40;
  // Ticks without play after which the run ends (the screens between levels take about 3 s),
  // and ticks of play without a shot, a break or a point after which it ends; either way the
  // process exits with 1.
  int idleLimit = 120 * 20;
  int stallLimit = 120 * 60;
  // Games to play back to back in one run, each from the menu; with `seeded`, game g (from 0)
  // plays with the generator seeded `seed + g`.
  int games = 1;
  bool seeded = false;
  std::uint64_t seed = 0;
  // Where the per-level table of the run goes at its end (none when empty).
  std::string curveFile;

  void update() override;
  void onDestroy() override;

  // What each special level it played brought, in order.
  struct SpecialResult {
    std::string kind;
    int total = 0;
  };
  const std::vector<SpecialResult>& specialResults() const { return specials_; }

  // What happened so far, one entry per finished level.
  struct LevelResult {
    int level = 0;  // as the player sees it
    int score = 0;
    int bulletsLeft = 0;
    bool won = false;
  };
  const std::vector<LevelResult>& results() const { return results_; }
  // The level each finished game was lost at, and its score.
  const std::vector<LevelResult>& gameResults() const { return gameResults_; }

  static void reflect(eng::TypeBuilder<AutoPlayer>& t);

  // 1 once a run was stopped because the game waited for good, else 0: the process's exit
  // code, which outlives the engine.
  static int StopCode() { return stopCode_; }

  // The first solid object a bullet of the player's gun would meet now (null when none), on a
  // line `lateralOffset` units beside the gun's own: the aim that both this player and the
  // scene tests go by.
  static const eng::GameObject* FirstInLine(float lateralOffset = 0.0f);
  static bool TargetInLine();
  // A happy level's thrown bottle that a bullet fired now would meet over the gun.
  static bool ThrownBottleAhead();

 private:
  bool pressVisibleControl();
  // Presses a prop button when the level calls for it; true when it pressed one.
  bool useProps();
  void watchLevelEnd();
  void watchSpecialEnd();
  // The double-gun level: both guns aim by themselves, so it fires them in turn through their
  // buttons while a target is in view.
  bool fireDoubleGuns(std::int64_t now);
  void watchGun();
  // A game is over: the next one starts from the menu, or the run ends after the last.
  void gameOver(int score);
  void printSummary();
  // Ends a run that cannot go on, with the summary of what it played.
  void stopRun();

  // Set up on the first tick from `skill`; none for the legacy bot.
  bool modelMade_ = false;
  std::optional<PlayerModel> model_;
  void makeModel();
  void seedModel(std::uint64_t gameSeed);
  // Ticks the current game has been in play (levels, special levels included), for its length.
  std::int64_t playTicks_ = 0;
  std::int64_t doubleTargetSince_ = -1;
  std::int64_t nextPress_ = 0;
  std::int64_t nextShot_ = 0;
  bool wasPlaying_ = false;
  int levelAtStart_ = 0;
  bool specialAtStart_ = false;
  std::int64_t idleSince_ = 0;
  std::int64_t lostAt_ = -1;
  // The level (as the player sees it) each prop was last spent on.
  int bombLevel_ = 0;
  int infiniteLevel_ = 0;
  int laserLevel_ = 0;
  std::vector<LevelResult> results_;
  std::vector<SpecialResult> specials_;
  bool wasSpecial_ = false;
  bool leftNext_ = true;
  std::string gunPath_;
  std::vector<LevelResult> gameResults_;
  bool summaryPrinted_ = false;
  DifficultyCurve curve_;
  int scoreAtStart_ = 0;
  int shotsAtStart_ = 0;
  // What moves while a level is played: shots, targets left, score, special score and bullets.
  using Progress = std::array<std::int32_t, 5>;
  Progress progress_{};
  std::int64_t progressSince_ = 0;
  static inline int stopCode_ = 0;
};
