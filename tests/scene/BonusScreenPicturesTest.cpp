// The screens a player reads around the bonus levels and the laser sight, drawn in the real
// game: each frame is kept under build/screenshots/ for a look by eye and for the docs, and the
// tests check what the frames must say and show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "engine/app/ScriptRunner.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/PhysicsLayers.h"
#include "game/core/PlayerSaver.h"
#include "game/ui/BonusResult.h"
#include "game/ui/LevelUI.h"
#include "game/weapons/GunBase.h"

namespace scenetest {
namespace {

std::filesystem::path pictures() {
  const std::filesystem::path out = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(out);
  return out;
}

class BonusScreenPictures : public GameFlow {
 protected:
  eng::RenderSystem& render() { return *engine().system<eng::RenderSystem>(); }
  LevelUI* ui() { return dynamic_cast<LevelUI*>(rule()->hud()); }

  void save(const std::string& name) {
    render().draw();
    EXPECT_TRUE(render().saveFrame(pictures() / name)) << name;
  }

  std::string textAt(const std::string& path) {
    eng::Transform* t = ui()->transform().find(path);
    const eng::Text* text = t ? t->gameObject().getComponent<eng::Text>() : nullptr;
    return text ? text->text : "(none)";
  }

  // The fifth level (one bottle) is won with the shipped bonus row `specialRow` next.
  void reachBonusLevel(std::size_t specialRow) {
    openMain();
    ASSERT_NE(state(), nullptr);
    if (shipped_.empty()) shipped_ = state()->date.specialstables;
    ASSERT_GT(shipped_.size(), specialRow);
    DateManager tables = state()->date;
    tables.specialstables = {shipped_[specialRow]};
    tables.stagetables = std::vector<DataClass::Stagetable>(7, row("1,1", 8));
    state()->date = tables;
    state()->Level = 3;
    state()->isContinueGame = true;
    engine().loadScene("Menu");
    ASSERT_TRUE(tickUntil([&] { return rule() != nullptr; }, 10));
    ASSERT_TRUE(enterPlay());
    ASSERT_TRUE(shootTarget());
    ASSERT_TRUE(rule()->isSpaiclLevel);
  }

 private:
  std::vector<DataClass::Specialstagetable> shipped_;
};

TEST_F(BonusScreenPictures, EveryKindIsIntroducedAndItsResultRowsSayWhatTheyCount) {
  struct Case {
    std::size_t specialRow;  // of the shipped table
    int kind;
    const char* name;
    const char* banner;  // the kind's own intro, after "SPECIAL LEVEL"
  } cases[] = {
      {0, 0, "happy", "SpecialHud/HappyHud/HappyBanner"},
      {1, 1, "crazy", "SpecialHud/CrazyHud/CrazyBanner"},
      {2, 2, "double_gun", "SpecialHud/DoubleGunHud/DoubleGunBanner"},
  };
  std::vector<std::string> titles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reachBonusLevel(c.specialRow);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(rule()->isSpaiclLevel);
    ASSERT_TRUE(tickUntil([&] { return isActive("SpecialIntroPanel"); }, 600));
    engine().runTicks(150);  // the title and its line are in
    save(std::string("bonus_") + c.name + "_announce.png");

    // The kind's own screen: its name and one line saying what to do, over the wheel.
    const std::string banner = c.banner;
    ASSERT_TRUE(tickUntil([&] { return isActive(banner.substr(banner.rfind('/') + 1)); }, 600));
    engine().runTicks(60);
    const std::string title = textAt(banner + "/Title");
    const std::string line = textAt(banner + "/Subtitle");
    EXPECT_GT(title.size(), 3u) << title;
    EXPECT_GT(line.size(), 20u) << line;
    titles.push_back(title);
    save(std::string("bonus_") + c.name + "_intro.png");

    // Played a moment, aimed as a player would so that the result has something to count,
    // then ended as its timer would end it.
    ASSERT_TRUE(tickUntil([&] { return playing(); }, 1200)) << "the bonus level never started";
    for (int shot = 0; shot < 6; ++shot) {
      if (c.kind == 2) {
        eng::ScriptRunner::press(engine(), shot % 2 == 0 ? "LeftShoot" : "RightShoot");
        engine().runTicks(40);
      } else {
        shootWhen(
            [&](const eng::GameObject*) {
              return c.kind == 0 ? AutoPlayer::ThrownBottleAhead() : AutoPlayer::TargetInLine();
            },
            300);
      }
    }
    save(std::string("bonus_") + c.name + "_play.png");
    ui()->ShowScoreAnim();
    ASSERT_TRUE(tickUntil([&] { return isActive("SpecialScorePanel"); }, 10));
    const BonusResult::Rows rows = BonusResult::Format(c.kind, {});
    const std::string panel = "SpecialScorePanel/Panel/";
    EXPECT_EQ(textAt(panel + "SpecialTimeScord"), rows.label);
    EXPECT_EQ(textAt(panel + "BullRow/Label"), rows.bullName);
    EXPECT_EQ(textAt(panel + "BowiRow/Label"), rows.bowiName);
    // The heading names the first row: no row is left without a value beside its name.
    eng::Transform* heading = ui()->transform().find(panel + "SpecialTimeScord");
    eng::Transform* first = ui()->transform().find(panel + "BottleRow/SpecialBottleSecord");
    ASSERT_TRUE(heading && first);
    EXPECT_EQ(ui()->transform().find(panel + "BottleRow/Label"), nullptr);
    EXPECT_NEAR(heading->position().y, first->position().y, 1.0f) << "on one line";
    // The total the count-up ends on is what the rows shown add up to (the crazy share is a
    // percentage, not points), rounded down to tens as the count-up shows it.
    const auto points = [&](const char* row) { return std::stoi(textAt(panel + row)); };
    const int firstRow = points("BottleRow/SpecialBottleSecord");
    const int bull = points("BullRow/SpecialBullSecord");
    const int bowi = points("BowiRow/SpecialBowiSecord");
    const int total = firstRow + (c.kind == 1 ? 0 : bull) + bowi;
    EXPECT_GT(total, 0) << "the round was played: its result has points to show";
    const std::string shown = std::to_string(total / 10 * 10);
    EXPECT_TRUE(tickUntil([&] { return textAt(panel + "SpecialSecord") == shown; }, 1200))
        << "the total ends on " << shown << ", shows " << textAt(panel + "SpecialSecord");
    save(std::string("bonus_") + c.name + "_result.png");
  }
  EXPECT_NE(titles[0], titles[1]);
  EXPECT_NE(titles[1], titles[2]);
}

// The laser sight in the real game: a frame with the beam and one without it tell which pixels
// are the beam, and its far end must lie on the point where the gun's ray first meets anything
// a bullet would (bullets in flight left out).
class LaserSightPictures : public BonusScreenPictures {
 protected:
  void startAt(int levelIndex) {
    openMain();
    ASSERT_NE(state(), nullptr);
    state()->Level = levelIndex - 1;
    state()->isContinueGame = levelIndex > 0;
    engine().loadScene("Menu");
    ASSERT_TRUE(tickUntil([&] { return rule() != nullptr; }, 10));
    ASSERT_TRUE(enterPlay());
    prefs().setInt(PlayerSaver::LASERNUM, 1);
    ASSERT_TRUE(eng::ScriptRunner::press(engine(), "UseLaser"));
    engine().tick();
    laser = player()->gunShoot->Laser.get();
    ASSERT_TRUE(laser && laser->activeInHierarchy());
  }

  // Where a bullet fired now first meets something, found apart from the sight's own code.
  glm::vec2 firstMet(const eng::GameObject** what) {
    const glm::vec3 from = laser->transform().position();
    const glm::vec3 up = laser->transform().up();
    std::vector<eng::RaycastHit2D> hits;
    engine().system<eng::PhysicsWorld>()->raycastAll({from.x, from.y}, {up.x, up.y}, hits);
    for (const eng::RaycastHit2D& hit : hits) {
      const eng::Collider* c = hit.collider.get();
      if (!c || c->gameObject().layer == PhysicsLayers::Bullets) continue;
      *what = &c->gameObject();
      return hit.point;
    }
    *what = nullptr;
    return {from.x, from.y};
  }

  // The beam's far end on screen, in pixels from the top left: the highest pixel that changes
  // when the beam alone is hidden.
  bool beamEnd(glm::vec2& end) {
    auto* line = laser->getComponent<eng::LineRenderer>();
    auto* marker =
        laser->transform().find("Pointer")->gameObject().getComponent<eng::SpriteRenderer>();
    const bool markerOn = marker->enabled();
    marker->setEnabled(false);
    std::vector<std::uint32_t> with, without;
    int w = 0, h = 0;
    render().draw();
    EXPECT_TRUE(render().readPixels(with, w, h));
    line->setEnabled(false);
    render().draw();
    EXPECT_TRUE(render().readPixels(without, w, h));
    line->setEnabled(true);
    marker->setEnabled(markerOn);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        if (with[i] != without[i]) {
          end = {static_cast<float>(x), static_cast<float>(y)};
          return true;
        }
      }
    }
    return false;
  }

  void expectEndOnFirstMet(const char* what) {
    SCOPED_TRACE(what);
    const eng::GameObject* met = nullptr;
    const glm::vec2 point = firstMet(&met);
    ASSERT_NE(met, nullptr);
    glm::vec2 end;
    ASSERT_TRUE(beamEnd(end)) << "no beam drawn";
    const glm::vec3 screen = render().mainCamera()->worldToScreenPoint({point.x, point.y, 0.0f});
    const glm::vec2 expected{screen.x, render().mainCamera()->pixelSize().y - screen.y};
    EXPECT_NEAR(end.x, expected.x, 4.0f) << met->name;
    EXPECT_NEAR(end.y, expected.y, 4.0f) << met->name;
  }

  eng::GameObject* laser = nullptr;
};

TEST_F(LaserSightPictures, OnANormalLevelTheBeamEndsOnTheTargetOrTheDiscAndPassesBullets) {
  startAt(0);
  ASSERT_TRUE(tickUntil([] { return AutoPlayer::TargetInLine(); }, 3000));
  engine().tick();
  expectEndOnFirstMet("a bottle in line");
  save("laser_normal.png");

  // A bullet on its way to the bottle: the beam still ends where the next one would go.
  tapPlayfield();
  ASSERT_TRUE(tickUntil([&] { return bulletsInFlight(); }, 10));
  engine().tick();
  expectEndOnFirstMet("a bullet in flight");

  // Once the bullet's hit has shaken the wheel and it has settled, the disc between bottles.
  ASSERT_TRUE(tickUntil([&] { return !bulletsInFlight(); }, 600));
  engine().runTicks(120);
  ASSERT_TRUE(tickUntil(
      [] {
        const eng::GameObject* o = AutoPlayer::FirstInLine();
        return o && o->name == "Roulette";
      },
      3000));
  engine().tick();
  expectEndOnFirstMet("the disc between the bottles");
}

TEST_F(LaserSightPictures, OnABossLevelTheBeamEndsOnTheBoss) {
  // The shipped table's fifth row is its first boss.
  ASSERT_NO_FATAL_FAILURE(openMain());
  ASSERT_EQ(state()->date.stagetables.at(4).type, 1);
  startAt(4);
  ASSERT_TRUE(tickUntil([] { return AutoPlayer::TargetInLine(); }, 3000));
  engine().tick();
  expectEndOnFirstMet("the boss in line");
  save("laser_boss.png");
}

}  // namespace
}  // namespace scenetest
