#include "engine/app/App.h"
#include "engine/app/ScenePreloader.h"
#include "game/GameTypes.h"
#include "game/SceneAssets.h"
#include "game/core/DateManager.h"
#include "game/core/GameOption.h"
#include "game/services/EventLog.h"
#include "game/tools/AutoPlayer.h"
#include "game/tools/DesignerControls.h"
#include "game/tools/LevelPreview.h"

int main(int argc, char** argv) {
  const int status = eng::App::main(
      argc, argv,
      [](eng::Engine& engine, const eng::AppOptions& options) {
        registerGameTypes();
        // The store is open: the services learn the player's
        // switches once here, then from each change.
        GameOption::Publish();
        if (auto* preloader = engine.system<eng::ScenePreloader>()) {
          registerSceneAssets(*preloader);
        }
        // Every row is checked here: a table that cannot be played
        // stops the start-up with its file, row and field.
        DateManager::Load();
        engine.setTargetFrameRate(120);
        if (options.events) EventLog::Open(*options.events);
        if (options.previewing()) {
          eng::GameObject* tool = engine.createObject("LevelPreview");
          auto* preview = tool->addComponent<LevelPreview>();
          preview->sheet = options.levelsSheet.has_value();
          preview->level = options.preview.value_or(1);
          preview->lastLevel = options.lastLevel.value_or(0);
          preview->output = options.levelsSheet ? *options.levelsSheet : *options.screenshot;
          engine.setDontDestroyOnLoad(tool);
        }
        if (options.designer) {
          eng::GameObject* tool = engine.createObject("DesignerControls");
          tool->addComponent<DesignerControls>()->level = *options.designer;
          engine.setDontDestroyOnLoad(tool);
        }
        if (options.autoplay) {
          eng::GameObject* player = engine.createObject("AutoPlayer");
          auto* autoPlayer = player->addComponent<AutoPlayer>();
          autoPlayer->games = options.games;
          if (options.skill) autoPlayer->skill = *options.skill;
          if (options.curve) autoPlayer->curveFile = options.curve->string();
          autoPlayer->seeded = options.seed.has_value();
          autoPlayer->seed = options.seed.value_or(0);
          engine.setDontDestroyOnLoad(player);
        }
      },
      {"GameInstance", "GameRule", "PlayController"});
  // An autoplayed run stopped because the game waited for good has failed.
  return status != 0 ? status : AutoPlayer::StopCode();
}
