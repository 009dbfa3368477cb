// A pop-up that opens in play opens under a thumb that is busy shooting: its decline keeps
// clear of where that thumb taps, so a shot meant for the wheel can never turn an offer down.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/ui/UiRect.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/ShowGiftEvent.h"

namespace hudtest {
namespace {

using PopUpThumb = HudFixture;

bool overlap(const eng::UiRectArea& a, const eng::UiRectArea& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST_F(PopUpThumb, NoDeclineLiesUnderTheShootingThumb) {
  open();
  play();
  // Where a thumb resting on the lower half taps to shoot: around the middle, 70 % down (screen
  // pixels from the top left, as touches), a fingertip wide.
  const eng::UiRectArea thumb{{kWidth * 0.35f, kHeight * 0.62f}, {kWidth * 0.3f, kHeight * 0.16f}};
  struct Case {
    const char* popup;
    std::function<void()> openIt;
    std::vector<const char*> declines;
  };
  const Case cases[] = {
      {"gift",
       [] { Events::GameEvents::DispatchEvent(Events::ShowGiftEvent()); },
       {"gift/Panel/CloseGift"}},
      {"GunPop", [this] { ui->GunType(3); }, {"GunPop/Panel/CloseGunPop"}},
      {"BombPop", [this] { ui->ShowBombUI(); }, {"BombPop/Panel/CloseBombPop"}},
      {"LaserPop", [this] { ui->ShowLaserUI(); }, {"LaserPop/Panel/CloseLaserPop"}},
      {"infinitePop", [this] { ui->ShowUnUseButtle(); }, {"infinitePop/Panel/CloseInfinitePop"}},
      // The relive's decline, and the way home that shows under it once it has faded in.
      {"GameOver",
       [this] { ui->ShowGameOverUI(); },
       {"GameOver/Panel/KeepLife/NoThanks", "GameOver/Panel/SkipButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup);
    c.openIt();
    wait(2.1f);
    for (const char* path : c.declines) {
      SCOPED_TRACE(path);
      const eng::Transform* decline = ui->transform().find(path);
      ASSERT_NE(decline, nullptr);
      ASSERT_TRUE(decline->gameObject().activeInHierarchy());
      const eng::UiRectArea area = decline->gameObject().getComponent<eng::UiRect>()->screenRect();
      ASSERT_GT(area.size.y, 0.0f);
      EXPECT_FALSE(overlap(area, thumb))
          << "the decline spans y " << area.min.y << " to " << area.max().y << " of " << kHeight;
      EXPECT_LE(area.max().y, kHeight) << "on the screen";
    }
    ui->transform().find(c.popup)->gameObject().setActive(false);
    engine_.tick();
  }
}

}  // namespace
}  // namespace hudtest
