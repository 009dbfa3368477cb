// Each special gun in the player's hand, drawn in a real level: the frames are kept under
// build/screenshots/ for the README and for a look by eye, and the test checks that every gun
// shows a picture of its own where the hand gun stood.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/Stagetable.h"
#include "game/ui/LevelUI.h"
#include "game/weapons/GunBase.h"
#include "tests/support/TestPictures.h"

namespace scenetest {
namespace {

class GunPictures : public GameFlow {
 protected:
  // The strip at the bottom of the screen where the gun stands, as one string of pixels.
  std::string gunStrip() {
    auto* render = engine().system<eng::RenderSystem>();
    render->draw();
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(render->readPixels(pixels, w, h));
    const glm::vec3 at =
        render->mainCamera()->worldToScreenPoint(player()->Gun->transform().position());
    const int cx = static_cast<int>(at.x);
    const int cy = h - static_cast<int>(at.y);
    std::string strip;
    for (int y = std::max(0, cy - 200); y < std::min(h, cy + 120); ++y) {
      for (int x = std::max(0, cx - 60); x < std::min(w, cx + 60); ++x) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * w + x];
        strip.push_back(static_cast<char>((p >> 16) & 0xF0));
        strip.push_back(static_cast<char>((p >> 8) & 0xF0));
        strip.push_back(static_cast<char>(p & 0xF0));
      }
    }
    return strip;
  }
};

TEST_F(GunPictures, EverySpecialGunShowsInThePlayersHand) {
  openMain();
  ASSERT_TRUE(press("StartGame"));
  ASSERT_TRUE(tickUntil([&] { return engine().sceneName() == "Menu" && rule(); }, 20));
  ASSERT_TRUE(enterPlay());
  LevelUI* ui = engine().findObjectOfType<LevelUI>();
  ASSERT_NE(ui, nullptr);
  // The HUD's gun list is the one a row's gunRate entries and the level tool count on.
  ASSERT_EQ(ui->guns.size(), 7u);
  ASSERT_EQ(ui->guns.size(), DataClass::Stagetable::GunCount);

  const std::filesystem::path out = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(out);
  std::set<std::string> strips{gunStrip()};  // the hand gun's
  for (const eng::Ref<GunBase>& model : ui->guns) {
    ASSERT_TRUE(model);
    const std::string name = GameRule::GunLogName(model->GunPath);
    SCOPED_TRACE(name);
    rule()->SetGun(*model);
    engine().runTicks(3);
    ASSERT_EQ(player()->gunShoot->GunPath, model->GunPath);
    EXPECT_TRUE(strips.insert(gunStrip()).second) << "looks like a gun drawn before it";
    EXPECT_TRUE(engine().system<eng::RenderSystem>()->saveFrame(out / ("gun_" + name + ".png")));
  }

  // The offer as the player sees it: the gun's picture, its title and its line.
  ui->GetTestGun();
  engine().runTicks(30);
  ASSERT_TRUE(isActive("GunPop"));
  EXPECT_EQ(ui->GunImage->sprite, ui->guns[0]->GunSkin);
  engine().system<eng::RenderSystem>()->draw();
  EXPECT_TRUE(engine().system<eng::RenderSystem>()->saveFrame(out / "gun_offer.png"));
}

}  // namespace
}  // namespace scenetest
