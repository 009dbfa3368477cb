// Every text of the HUD and of its screens, at the longest value it can show, is drawn inside
// its box, and the boxes that sit on a badge or a panel inside that. Read from the frame: the
// pixels a text adds are those where the frame drawn with it differs from the frame without it.
// Set HUD_SHOTS to a folder to keep the frames of the score, the combo and the relive screen.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>

#include "HudFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PlayerSaver.h"

namespace hudtest {
namespace {

const std::string kMaxInt = std::to_string(INT_MAX);

// What the code writes into each text at its longest: ten-digit scores and counts (the largest
// 32-bit number), four-digit combo counts, the longest combo word.
const std::map<std::string, std::string>& longestValues() {
  static const std::map<std::string, std::string> values{
      {"MainLeveUi/Score/SecordText", kMaxInt},
      {"MainLeveUi/LevelText", "Level " + kMaxInt},
      {"MainLeveUi/leftBull/BullNum", "x " + kMaxInt},
      {"MainLeveUi/Props/BoomProp/CounterBg/BoomNum", "x" + kMaxInt},
      {"MainLeveUi/Props/LaserProp/CounterBg/LaserNum", "x" + kMaxInt},
      {"MainLeveUi/Props/InfiniteProp/CounterBg/BullInfiniteNum", "+ " + kMaxInt},
      {"MainLeveUi/ContinuousForm/ContinuousNum", "+ 9999"},
      {"MainLeveUi/ContinuousForm/ContinuousImageBg/ContinuousText", "UNBELIEVABLE"},
      {"SpecialHud/HappyHud/HappyContinuouGroup/HappyContinuousNum", "+9999"},
      {"SpecialHud/CrazyHud/CrazyContinuouGroup/CrazyContinuousNum", "+9999"},
      {"SpecialHud/CrazyHud/CrazyGunNum", kMaxInt},
      {"SpecialHud/DoubleGunHud/DoubleGunScord", kMaxInt},
      {"SpecialHud/HappyHud/HapplyGunNum", "x " + kMaxInt},
      {"NextLevelPanel/NextLevelBox/NextLevelText", "Level " + kMaxInt},
      {"NextLevelPanel/NextLevelBox/AddButtleText", "+ " + kMaxInt + " (+ 2)"},
      {"NextLevelPanel/BestScordText", "Best Score:\n" + kMaxInt},
      {"GameOver/Panel/gameoverScordText", kMaxInt},
      {"GameOver/Panel/gameoverHightText", "Best Score:" + kMaxInt},
      {"SettingPop/Panel/LevelJump/Input", kMaxInt},
      {"SpecialHud/TimerGroup/HapplyStopTime", "21"},
      {"SpecialHud/TimerGroup/CrazyStopTime", "21"},
      {"SpecialHud/TimerGroup/DoubleGunStopTime", "21"},
      {"SpecialScorePanel/Panel/SpecialSecord", kMaxInt},
      {"SpecialScorePanel/Panel/SpecialTimeScord", "Time bonus:"},
      {"SpecialScorePanel/Panel/BottleRow/SpecialBottleSecord", kMaxInt},
      {"SpecialScorePanel/Panel/BullRow/SpecialBullSecord", kMaxInt + "%"},
      {"SpecialScorePanel/Panel/BowiRow/SpecialBowiSecord", kMaxInt},
  };
  return values;
}

// The badge or panel a text is drawn on, by the text's path.
const std::map<std::string, std::string>& containers() {
  static const std::map<std::string, std::string> values{
      {"MainLeveUi/Score/SecordText", "MainLeveUi/TopBar"},
      {"MainLeveUi/LevelText", "MainLeveUi/TopBar"},
      {"MainLeveUi/ContinuousForm/ContinuousNum", "MainLeveUi/ContinuousForm/ContinuousImage"},
      {"MainLeveUi/ContinuousForm/BatterText", "MainLeveUi/ContinuousForm/ContinuousImage"},
      {"MainLeveUi/ContinuousForm/ContinuousImageBg/ContinuousText",
       "MainLeveUi/ContinuousForm/ContinuousImageBg"},
      {"GameOver/Panel/GameoverText", "GameOver/Panel"},
      {"GameOver/Panel/ScoreLabel", "GameOver/Panel"},
      {"GameOver/Panel/gameoverScordText", "GameOver/Panel"},
      {"GameOver/Panel/gameoverHightText", "GameOver/Panel"},
      {"GunPop/Panel/GunTitle", "GunPop/Panel"},
      {"GunPop/Panel/GunDes", "GunPop/Panel"},
      // The pop-ups' buttons, each label filling its button.
      {"GunPop/Panel/SetGun/Label", "GunPop/Panel"},
      {"GunPop/Panel/CloseGunPop/Label", "GunPop/Panel"},
      {"gift/Panel/OpenGift/Label", "gift/Panel"},
      {"gift/Panel/CloseGift/Label", "gift/Panel"},
      {"BombPop/Panel/SetBomb/Label", "BombPop/Panel"},
      {"BombPop/Panel/CloseBombPop/Label", "BombPop/Panel"},
      {"LaserPop/Panel/SetLaser/Label", "LaserPop/Panel"},
      {"LaserPop/Panel/CloseLaserPop/Label", "LaserPop/Panel"},
      {"infinitePop/Panel/SetUnuseButtle/Label", "infinitePop/Panel"},
      {"infinitePop/Panel/CloseInfinitePop/Label", "infinitePop/Panel"},
      {"SpecialScorePanel/Panel/SpecialSecord", "SpecialScorePanel/Panel"},
      {"SpecialScorePanel/Panel/SpecialTimeScord", "SpecialScorePanel/Panel"},
  };
  return values;
}

// The picture beside a text, which the text must leave uncovered.
const std::map<std::string, std::string>& neighbours() {
  static const std::map<std::string, std::string> values{
      {"MainLeveUi/Score/SecordText", "MainLeveUi/Score/ScoreIcon"},
      {"MainLeveUi/leftBull/BullNum", "MainLeveUi/leftBull/BullIcon"},
      {"NextLevelPanel/NextLevelBox/AddButtleText",
       "NextLevelPanel/NextLevelBox/NextLevelText/Image"},
      // A pop-up's "No thanks" under its yes, and the gun's words above both.
      {"GunPop/Panel/CloseGunPop/Label", "GunPop/Panel/SetGun"},
      {"GunPop/Panel/GunDes", "GunPop/Panel/SetGun"},
      {"gift/Panel/CloseGift/Label", "gift/Panel/OpenGift"},
      {"BombPop/Panel/CloseBombPop/Label", "BombPop/Panel/SetBomb"},
      {"LaserPop/Panel/CloseLaserPop/Label", "LaserPop/Panel/SetLaser"},
      {"infinitePop/Panel/CloseInfinitePop/Label", "infinitePop/Panel/SetUnuseButtle"},
  };
  return values;
}

class TextFit : public HudFixture {
 protected:
  struct Ink {
    int count = 0;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  };

  eng::Transform* root_ = nullptr;

  eng::UiSystem& uiSystem() { return *engine_.system<eng::UiSystem>(); }
  eng::RenderSystem& render() { return *engine_.system<eng::RenderSystem>(); }
  // The canvas whose texts are looked at: the HUD's unless a test picks another.
  eng::Transform& canvas() { return root_ ? *root_ : ui->transform(); }

  std::vector<std::uint32_t> draw() {
    render().draw();
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(render().readPixels(px, w, h));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    return px;
  }

  void keep(const char* name) {
    if (const char* dir = std::getenv("HUD_SHOTS")) {
      render().draw();
      render().saveFrame(std::filesystem::path(dir) / (std::string(name) + ".png"));
    }
  }

  // The pixels the text adds to the frame as it stands.
  Ink inkOf(eng::Text& t) {
    const std::string shown = t.text;
    t.text.clear();
    const std::vector<std::uint32_t> without = draw();
    t.text = shown;
    const std::vector<std::uint32_t> with = draw();
    Ink ink;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
        if (with[i] == without[i]) continue;
        ++ink.count;
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
      }
    }
    return ink;
  }

  static eng::UiRectArea boxOf(const eng::GameObject& o) {
    const auto* rect = o.getComponent<eng::UiRect>();
    return rect ? rect->screenRect() : eng::UiRectArea{};
  }

  // The text's pixels lie in its box (a pixel of slack for the rounding of the box's edges),
  // and its box in the badge or panel it belongs to.
  void expectFits(eng::Text& t, const std::string& path) {
    SCOPED_TRACE(path + " showing \"" + t.text + "\"");
    const Ink ink = inkOf(t);
    ASSERT_GT(ink.count, 30) << "the text is drawn";
    const eng::UiRectArea box = boxOf(t.gameObject());
    EXPECT_GE(ink.minX, std::floor(box.min.x) - 1);
    EXPECT_GE(ink.minY, std::floor(box.min.y) - 1);
    EXPECT_LE(ink.maxX, std::ceil(box.max().x));
    EXPECT_LE(ink.maxY, std::ceil(box.max().y));
    if (auto it = containers().find(path); it != containers().end()) {
      const eng::Transform* outer = canvas().find(it->second);
      ASSERT_NE(outer, nullptr) << it->second;
      const eng::UiRectArea panel = boxOf(outer->gameObject());
      EXPECT_GE(box.min.x, panel.min.x - 0.5f) << "inside " << it->second;
      EXPECT_GE(box.min.y, panel.min.y - 0.5f) << "inside " << it->second;
      EXPECT_LE(box.max().x, panel.max().x + 0.5f) << "inside " << it->second;
      EXPECT_LE(box.max().y, panel.max().y + 0.5f) << "inside " << it->second;
    }
    if (auto it = neighbours().find(path); it != neighbours().end()) {
      const eng::Transform* icon = canvas().find(it->second);
      ASSERT_NE(icon, nullptr) << it->second;
      const eng::UiRectArea beside = boxOf(icon->gameObject());
      const bool apart = ink.minX > beside.max().x || ink.maxX < beside.min.x ||
                         ink.minY > beside.max().y || ink.maxY < beside.min.y;
      EXPECT_TRUE(apart) << "clear of " << it->second;
    }
  }

  void expectFits(const eng::Ref<eng::Text>& t) {
    ASSERT_TRUE(t);
    expectFits(*t, pathOf(t->transform()));
  }

  // Every text of the canvas, each shown on its own at its longest (or with its scene words,
  // for a label), fits.
  void expectEveryTextFits() {
    std::vector<eng::Text*> texts;
    const auto collect = [&](auto& self, eng::Transform& t) -> void {
      if (auto* text = t.gameObject().getComponent<eng::Text>()) texts.push_back(text);
      for (eng::Transform* child : t.children()) self(self, *child);
    };
    collect(collect, canvas());
    ASSERT_GT(texts.size(), 10u);

    std::size_t checked = 0;
    for (eng::Text* text : texts) {
      const std::string path = pathOf(text->transform());
      if (auto it = longestValues().find(path); it != longestValues().end()) {
        text->text = it->second;
      }
      if (text->text.empty()) continue;
      // Alone on the canvas: only its own branch shown, fully opaque, at rest.
      eng::Transform* top = &text->transform();
      while (top->parent() != &canvas()) top = top->parent();
      for (eng::Transform* child : canvas().children()) {
        child->gameObject().setActive(child == top);
      }
      for (eng::Transform* at = &text->transform(); at != &canvas(); at = at->parent()) {
        at->gameObject().setActive(true);
        at->setLocalScale(glm::vec3(1.0f));
        if (auto* group = at->gameObject().getComponent<eng::CanvasGroup>()) group->alpha = 1.0f;
      }
      text->setAlpha(1.0f);
      uiSystem().layout();
      expectFits(*text, path);
      ++checked;
    }
    EXPECT_GT(checked, texts.size() * 3 / 4) << "most texts have words to show";
  }

  std::string pathOf(const eng::Transform& t) {
    std::string path;
    for (const eng::Transform* at = &t; at && at != &canvas(); at = at->parent()) {
      path = path.empty() ? at->gameObject().name : at->gameObject().name + "/" + path;
    }
    return path;
  }
};

// The score, the combo and the relive screen as a player meets them, at their longest.
TEST_F(TextFit, TheLongestScoreComboAndGameOverStayInsideTheirBoxes) {
  store_.setInt(PlayerSaver::BESTSCORD, INT_MAX);
  open();
  play();
  wait(2.6f);
  ui->SetSecord(123456);
  expectFits(ui->SecordText);
  keep("fit_score_six_digits");
  ui->SetSecord(INT_MAX);
  ui->SetBullText(INT_MAX);
  expectFits(ui->SecordText);
  expectFits(ui->BullNum);
  ui->SetBullText(-1);
  expectFits(ui->BullNum);
  keep("fit_score");

  // Every tier word, each at the largest count of its tier; past the pop, before the fade.
  for (const int combo : {4, 9, 19, 49, 199, 9999}) {
    ui->SetContinuouNum(combo);
    wait(0.25f);
    expectFits(ui->ContinuousText);
    expectFits(ui->ContinuousNum);
    expectFits(ui->BatterText);
    if (combo == 199) keep("fit_combo_word");
  }
  keep("fit_combo_count");

  state->Level = INT_MAX - 2;
  ui->NextLevelAnim(INT_MAX);
  wait(0.8f);
  expectFits(ui->NextLevelText);
  expectFits(ui->AddButtleText);
  expectFits(ui->BestScordText);
  keep("fit_next_level");
  ui->NextLevel();
  engine_.tick();

  // The first game over offers the relive; the panel keeps its scene headline.
  state->Secord = INT_MAX;
  ui->ShowGameOverUI();
  wait(2.1f);
  ASSERT_TRUE(shown(ui->KeepLifeButton));
  expectFits(ui->gameoverScordText);
  expectFits(ui->gameoverHightText);
  expectFits(ui->GameoverText);
  keep("fit_relive");
}

// Every gun's name and description, as the gun pop-up shows them.
TEST_F(TextFit, EveryGunOfTheGunPopUpFitsIt) {
  open();
  play();
  ASSERT_FALSE(ui->guns.empty());
  for (std::size_t i = 0; i < ui->guns.size(); ++i) {
    ui->GunType(static_cast<std::int32_t>(i));
    engine_.tick();
    ASSERT_TRUE(shown(ui->GunPop)) << i;
    expectFits(ui->GunTitle);
    expectFits(ui->GunDes);
    if (i + 1 == ui->guns.size()) keep("fit_gun_pop");
  }
}

TEST_F(TextFit, EveryTextOfTheHudFitsItsBox) {
  open();
  for (const auto& [path, value] : longestValues()) {
    const eng::Transform* t = canvas().find(path);
    EXPECT_TRUE(t && t->gameObject().getComponent<eng::Text>()) << "a text at " << path;
  }
  expectEveryTextFits();
}

// The menu's labels and its pop-ups too.
TEST_F(TextFit, EveryTextOfTheMenuFitsItsBox) {
  engine_.loadSceneNow("Main");
  engine_.tick();
  eng::GameObject* menu = engine_.find("MainUI");
  ASSERT_NE(menu, nullptr);
  root_ = &menu->transform();
  expectEveryTextFits();
}

}  // namespace
}  // namespace hudtest
