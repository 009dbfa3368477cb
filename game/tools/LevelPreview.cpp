#include "game/tools/LevelPreview.h"

#include <string>
#include <vector>

#include "engine/app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ContactSheet.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/ui/LevelUI.h"

namespace {

constexpr const char* kGameScene = "Menu";
constexpr const char* kNumberName = "PreviewNumber";
// A sheet of 540 x 960 frames at a quarter of their size, twelve to a row.
constexpr int kSheetColumns = 12;
constexpr int kCellWidth = 135;
constexpr int kCellHeight = 240;

GameRule* rules() {
  eng::GameObject* o = eng::engine().find("GameRule");
  return o ? o->getComponent<GameRule>() : nullptr;
}

// The level's number, large over the top of the HUD, so a thumbnail still says which it is.
void stampNumber(LevelUI& hud, int level) {
  eng::GameObject* number = nullptr;
  if (eng::Transform* found = hud.transform().find(kNumberName)) {
    number = &found->gameObject();
  } else {
    number = eng::engine().createObject(kNumberName, &hud.transform());
    auto* rect = number->addComponent<eng::UiRect>();
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->anchoredPosition = {0.0f, -170.0f};
    rect->sizeDelta = {900.0f, 260.0f};
    auto* text = number->addComponent<eng::Text>();
    text->fontSize = 200;
    text->outlineWidth = 10.0f;
    text->raycastTarget = false;
  }
  if (auto* text = number->getComponent<eng::Text>()) text->text = std::to_string(level);
  if (hud.LevelText) hud.LevelText->text = "Level " + std::to_string(level);
  if (hud.FirstHint) hud.FirstHint->setActive(false);
}

}  // namespace

LevelPreview::LevelPreview() = default;
LevelPreview::~LevelPreview() = default;

void LevelPreview::update() {
  if (done_) return;
  eng::Engine& engine = eng::engine();
  GameInstance* state = GameInstance::instance.get();
  if (!state) return;  // the menu has not set up the game yet
  if (current_ == 0) {
    const int rows = static_cast<int>(state->date.stagetables.size());
    if (lastLevel <= 0 || lastLevel > rows) lastLevel = rows;
    if (!sheet) lastLevel = level;
    if (level < 1 || level > rows) {
      eng::Log::error("preview: level " + std::to_string(level) + " is not in the table (1 to " +
                      std::to_string(rows) + ")");
      finish(false);
      return;
    }
    if (sheet)
      contact_ = std::make_unique<eng::ContactSheet>(kSheetColumns, kCellWidth, kCellHeight);
    current_ = level;
    openLevel();
    return;
  }
  if (opening_) {
    if (engine.sceneLoadPending() || engine.sceneName() != kGameScene) return;
    opening_ = false;
    waited_ = 0;
  }
  if (!levelShows()) {
    if (++waited_ > settleLimit) {
      eng::Log::error("preview: level " + std::to_string(current_) + " never came up");
      finish(false);
    }
    return;
  }
  capture();
}

void LevelPreview::openLevel() {
  GameInstance* state = GameInstance::instance.get();
  // As a new game meets it: nothing carried, the game's bonus bullets, the hand gun.
  state->Level = current_ - 1;
  state->BullNum = 0;
  state->Secord = 0;
  state->bonusBull = 2;
  state->gunPath = "Prefab/gun/handgun";
  state->isSpecialGun = false;
  state->isInfinite = false;
  eng::engine().setPaused(false);
  eng::engine().loadScene(kGameScene);
  opening_ = true;
}

bool LevelPreview::levelShows() {
  eng::Engine& engine = eng::engine();
  GameRule* rule = rules();
  if (!rule) return false;
  // The level's screen comes first; passing it is what starts the level.
  for (const char* screen : {"GameStart", "NextLevel"}) {
    if (engine.find(screen)) {
      eng::ScriptRunner::press(engine, screen);
      return false;
    }
  }
  eng::GameObject* player = engine.find("PlayController");
  const PlayController* control = player ? player->getComponent<PlayController>() : nullptr;
  return rule->isGameing && control && control->_gameStatus == GameStatus::Playing;
}

void LevelPreview::capture() {
  eng::Engine& engine = eng::engine();
  // Frozen at the level's first playing frame: the picture is the table, not a moment of play.
  engine.setPaused(true);
  if (LevelUI* hud = engine.findObjectOfType<LevelUI>()) stampNumber(*hud, current_);
  eng::RenderSystem* render = engine.system<eng::RenderSystem>();
  if (!render || !render->isOpen()) {
    eng::Log::error("preview: no renderer to draw with");
    finish(false);
    return;
  }
  // The UI lays out in the late phase; a paused tick runs it without moving the game.
  engine.tick();
  render->draw();
  bool saved = false;
  if (sheet) {
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    saved = render->readPixels(pixels, w, h) && contact_->add(pixels, w, h);
  } else {
    saved = render->saveFrame(output);
    if (saved)
      eng::Log::info("preview: level " + std::to_string(current_) + " saved to " + output.string());
  }
  if (!saved) {
    finish(false);
    return;
  }
  if (current_ >= lastLevel) {
    finish(!sheet || contact_->save(output));
    if (sheet && ok_) {
      eng::Log::info("preview: " + std::to_string(contact_->count()) + " levels saved to " +
                     output.string());
    }
    return;
  }
  ++current_;
  openLevel();
}

void LevelPreview::finish(bool ok) {
  ok_ = ok;
  done_ = true;
  eng::engine().requestQuit(ok ? 0 : 1);
}
