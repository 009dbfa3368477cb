#include "engine/app/App.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
  return eng::App::main(argc, argv,
                        [](eng::Engine& engine, const eng::AppOptions&) {
                          registerGameTypes();
                          engine.setTargetFrameRate(120);
                        },
                        {"GameInstance", "GameRule", "PlayController"});
}
