// Combo words, the combo group's pop, the small count over the wheel, the special combo
// counters and the floating bonus texts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiRect.h"

#include "HudFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"

namespace hudtest {
namespace {

using Combo = HudFixture;

TEST_F(Combo, EachCountTakesItsTierWordAndBadge) {
  open();
  struct Case {
    int num;
    const char* word;
    const std::string LevelUI::*sprite;
  } cases[] = {
      {2, "HITS", &LevelUI::oneSprite},           {4, "HITS", &LevelUI::oneSprite},
      {5, "GOOD", &LevelUI::twoSprite},           {9, "GOOD", &LevelUI::twoSprite},
      {10, "COOL", &LevelUI::fourSprite},         {19, "COOL", &LevelUI::fourSprite},
      {20, "GREAT", &LevelUI::threeSprite},       {49, "GREAT", &LevelUI::threeSprite},
      {50, "UNBELIEVABLE", &LevelUI::fiveSprite}, {199, "UNBELIEVABLE", &LevelUI::fiveSprite},
      {200, "GODLIKE", &LevelUI::sixSprite},      {5000, "GODLIKE", &LevelUI::sixSprite},
  };
  for (const Case& c : cases) {
    ui->SetContinuouNum(c.num);
    EXPECT_EQ(ui->ContinuousText->text, c.word) << c.num;
    EXPECT_EQ(ui->ContinuousImageBg->sprite, ui->*c.sprite) << c.num;
    EXPECT_EQ(ui->ContinuousNum->text, "+ " + std::to_string(c.num)) << c.num;
  }
  // The badges are the generated tier pictures, the third and fourth swapped as written.
  EXPECT_EQ(ui->threeSprite, "Sprites/UI/combo_tier3");
  EXPECT_EQ(ui->fourSprite, "Sprites/UI/combo_tier4");
}

TEST_F(Combo, TheFirstHitShowsTheSmallCountOnlyAndStartsItsAnimation) {
  open();
  engine_.runTicks(400);  // the intro is over and play has begun
  ASSERT_EQ(animator().currentStateName(), "Idle");
  ui->ContinuousText->text = "GOOD";
  ui->SetContinuouNum(1);
  EXPECT_EQ(ui->ContinuouNum->text, "+ 1");
  EXPECT_TRUE(animator().getBool("isContinuou"));
  EXPECT_FALSE(shown(ui->ContinuousForm));
  EXPECT_FLOAT_EQ(ui->ContinuousNum->alpha(), 0.0f);
  EXPECT_EQ(ui->ContinuousText->text, "GOOD");

  // The animation takes the request back, lifts the count and ends over the wheel again.
  engine_.tick();
  EXPECT_EQ(animator().currentStateName(), "Continuou");
  EXPECT_FALSE(animator().getBool("isContinuou"));
  const glm::vec3 home = ui->ContinuouNum->transform().position();
  wait(0.2f);
  EXPECT_GT(ui->ContinuouNum->transform().position().y, home.y + 40.0f);
  wait(0.4f);
  EXPECT_EQ(animator().currentStateName(), "Idle");
  EXPECT_NEAR(ui->ContinuouNum->transform().position().y, home.y, 0.5f);
  const glm::vec3 wheel = engine_.system<eng::UiSystem>()->worldToScreenPoint(
      ui->RouletteTransForm->transform().position());
  EXPECT_NEAR(home.x, wheel.x, 0.5f);
  EXPECT_NEAR(home.y, wheel.y, 0.5f);
}

TEST_F(Combo, NoComboOnlyHidesTheCount) {
  open();
  ui->ContinuousText->text = "COOL";
  ui->ContinuousNum->text = "+ 12";
  for (int num : {0, -3}) {
    ui->ContinuousNum->color = eng::Color::black();
    ui->SetContinuouNum(num);
    EXPECT_FLOAT_EQ(ui->ContinuousNum->alpha(), 0.0f);
    EXPECT_EQ(ui->ContinuousText->text, "COOL");
    EXPECT_EQ(ui->ContinuousNum->text, "+ 12");
    EXPECT_FALSE(shown(ui->ContinuousForm));
    EXPECT_FALSE(animator().getBool("isContinuou"));
  }
}

TEST_F(Combo, ThePopShrinksThenFadesAndASecondPopCutsTheFirstBeforeItsFade) {
  open();
  play();
  eng::Transform& group = ui->ContinuousForm->transform();
  ui->SetContinuouNum(7);
  EXPECT_TRUE(shown(ui->ContinuousForm));
  EXPECT_FLOAT_EQ(group.localScale().x, 1.2f);
  EXPECT_EQ(ui->ContinuousNum->color, eng::Color::black());
  EXPECT_EQ(ui->BatterText->color, eng::Color::black());
  EXPECT_EQ(ui->ContinuousImage->color, eng::Color::white());

  wait(0.1f);
  ui->SetContinuouNum(8);
  EXPECT_FLOAT_EQ(group.localScale().x, 1.2f);
  wait(0.15f);
  // The first pop's fade never started: the second one's has not either.
  EXPECT_FLOAT_EQ(ui->ContinuousImage->alpha(), 1.0f);
  EXPECT_LT(group.localScale().x, 1.2f);
  wait(0.1f);
  EXPECT_FLOAT_EQ(group.localScale().x, 1.0f);
  EXPECT_LT(ui->ContinuousImage->alpha(), 1.0f);
  wait(0.5f);
  EXPECT_FLOAT_EQ(ui->ContinuousImage->alpha(), 0.0f);
  EXPECT_FLOAT_EQ(ui->BatterText->alpha(), 0.0f);
  EXPECT_FLOAT_EQ(ui->ContinuousNum->alpha(), 0.0f);
  EXPECT_TRUE(shown(ui->ContinuousForm)) << "the group stays shown, invisible";
}

TEST_F(Combo, SpecialCountersFollowTheKindAndDoubleGunShowsNone) {
  open();
  ui->ShowSpecialAnim(2);
  ui->SetSpecicalContinuouNum(4);
  EXPECT_EQ(ui->HappyContinuousNum->text, "+0");
  EXPECT_EQ(ui->CrazyContinuousNum->text, "+0");
  EXPECT_FALSE(ui->HappyContinuouGroupForm->activeSelf());
  EXPECT_FALSE(ui->CrazyContinuouGroupForm->activeSelf());

  ui->ShowSpecialAnim(0);
  ui->SetSpecicalContinuouNum(3);
  EXPECT_EQ(ui->HappyContinuousNum->text, "+3");
  EXPECT_TRUE(ui->HappyContinuouGroupForm->activeSelf());
  EXPECT_FLOAT_EQ(ui->HappyContinuouGroupForm->transform().localScale().x, 1.2f);

  ui->ShowSpecialAnim(1);
  ui->SetSpecicalContinuouNum(5);
  EXPECT_EQ(ui->CrazyContinuousNum->text, "+5");
  const glm::vec3 wheel = engine_.system<eng::UiSystem>()->worldToScreenPoint(
      ui->RouletteTransForm->transform().position());
  EXPECT_NEAR(ui->CrazyContinuouGroupForm->transform().position().x, wheel.x, 0.5f);
  EXPECT_NEAR(ui->CrazyContinuouGroupForm->transform().position().y, wheel.y, 0.5f);
}

TEST_F(Combo, EachSpecialScoreFloatsAPlusTenThatRisesFadesAndGoes) {
  open();
  for (const eng::Ref<eng::Text>* widget : {&ui->CrazyGunNum, &ui->DoubleGunScord}) {
    eng::Text& score = **widget;
    eng::Transform* parent = score.transform().parent();
    const int before = parent->childCount();
    if (widget == &ui->CrazyGunNum) {
      ui->SetCrazyScord(130);
    } else {
      ui->SetDoubleGunScord(130);
    }
    EXPECT_EQ(score.text, "130");
    ASSERT_EQ(parent->childCount(), before + 1);
    eng::Text* bonus = parent->child(before)->gameObject().getComponent<eng::Text>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->text, "+10");
    EXPECT_EQ(bonus->fontSize, 40);
    EXPECT_TRUE(bonus->gameObject().activeSelf());
    const float startY = bonus->transform().position().y;
    wait(0.5f);
    EXPECT_GT(bonus->transform().position().y, startY + 20.0f);
    EXPECT_LT(bonus->alpha(), 1.0f);
    wait(0.55f);
    EXPECT_EQ(parent->childCount(), before);
  }
}

TEST_F(Combo, HitsInQuickSuccessionFloatSideBySideBelowTheScoreInsideTheScreen) {
  open();
  ui->ShowSpecialAnim(1);
  eng::Text& score = *ui->CrazyGunNum;
  eng::Transform* parent = score.transform().parent();
  score.gameObject().setActive(true);
  const int before = parent->childCount();
  for (int hit = 0; hit < 3; ++hit) ui->SetCrazyScord(10 * (hit + 1));
  engine_.tick();
  ASSERT_EQ(parent->childCount(), before + 3);
  const auto rectOf = [](const eng::Transform& t) {
    return t.gameObject().getComponent<eng::UiRect>()->screenRect();
  };
  const auto overlap = [](const eng::UiRectArea& a, const eng::UiRectArea& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
  };
  const eng::UiRectArea scoreBox = rectOf(score.transform());
  std::vector<eng::UiRectArea> pops;
  for (int i = before; i < before + 3; ++i) pops.push_back(rectOf(*parent->child(i)));
  for (std::size_t i = 0; i < pops.size(); ++i) {
    EXPECT_GE(pops[i].min.y, 0.0f) << "clipped by the top edge: " << i;
    EXPECT_FALSE(overlap(pops[i], scoreBox)) << "over the score: " << i;
    for (std::size_t k = i + 1; k < pops.size(); ++k) {
      EXPECT_NE(pops[i].center().x, pops[k].center().x) << "stacked: " << i << " and " << k;
    }
  }
}

}  // namespace
}  // namespace hudtest
