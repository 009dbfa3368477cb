#include <algorithm>
#include <map>
#include <set>

#include "WheelTestSupport.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameInstance.h"
#include "game/wheel/Target.h"

using namespace wheeltest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class LayoutTest : public WheelFixture {
 protected:
  // Angle (rounded to a degree) → template name of the target there.
  std::map<int, std::string> ringOf(eng::GameObject& wheel) {
    std::map<int, std::string> ring;
    for (eng::GameObject* t : childrenOf(wheel)) {
      ring[static_cast<int>(std::lround(slotAngle(*t))) % 360] = t->name;
    }
    return ring;
  }
};

TEST_F(LayoutTest, AFullRingPutsTwelveTargetsAtEqualAnglesOnTheRadiusFacingOut) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,12")});
  wheel->transform().setLocalRotation(77.0f);
  wheel->InitGameStart(0);
  EXPECT_FLOAT_EQ(wheel->transform().localRotation(), 0.0f) << "turned back before filling";
  const auto targets = childrenOf(wheel->gameObject());
  ASSERT_EQ(targets.size(), 12u);
  std::set<int> angles;
  for (eng::GameObject* t : targets) {
    const glm::vec3 p = t->transform().localPosition();
    EXPECT_NEAR(std::hypot(p.x, p.y), 5.0f, 1e-4f);
    const float theta = t->transform().localRotation();
    EXPECT_NEAR(slotAngle(*t), theta, 1e-3f);
    const float rad = theta * 3.14159265f / 180.0f;
    EXPECT_NEAR(p.x, -5.0f * std::sin(rad), 1e-4f);
    EXPECT_NEAR(p.y, 5.0f * std::cos(rad), 1e-4f);
    // Its own up points away from the centre.
    const glm::vec3 up = t->transform().up();
    const glm::vec3 out = t->transform().position() - wheel->transform().position();
    EXPECT_NEAR(up.x * out.y - up.y * out.x, 0.0f, 1e-3f);
    EXPECT_GT(up.x * out.x + up.y * out.y, 0.0f);
    angles.insert(static_cast<int>(std::lround(theta)));
  }
  EXPECT_EQ(angles, (std::set<int>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}));
  EXPECT_EQ(wheel->TargetCount(), 12);
  EXPECT_FALSE(wheel->RouletteSmall->activeSelf()) << "outer ring only hides the inner wheel";
}

TEST_F(LayoutTest, SlotShuffleIsAPermutationThatNeverStartsWithTheLastSlot) {
  Roulette* wheel = makeWheel({});
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    engine.random().seed(seed);
    std::vector<std::int32_t> slots = wheel->GetIndexRandomNum(0, 12);
    ASSERT_EQ(slots.size(), 12u);
    EXPECT_NE(slots[0], 11);
    std::sort(slots.begin(), slots.end());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(slots[static_cast<std::size_t>(i)], i);
  }
  engine.random().seed(99);
  const auto first = wheel->GetIndexRandomNum(0, 12);
  engine.random().seed(99);
  EXPECT_EQ(wheel->GetIndexRandomNum(0, 12), first) << "reproducible with a seed";
  EXPECT_NE(wheel->GetIndexRandomNum(0, 12), first);

  EXPECT_TRUE(wheel->GetIndexRandomNum(5, 5).empty());
  auto shifted = wheel->GetIndexRandomNum(3, 7);
  std::sort(shifted.begin(), shifted.end());
  EXPECT_THAT(shifted, ElementsAre(3, 4, 5, 6));
  EXPECT_THAT(wheel->GetIndexRandomNum(7, 3), ElementsAre(0, 0, 0, 0));
}

TEST_F(LayoutTest, SeededLayoutsRepeatAndDifferentDrawsMoveTheTargets) {
  const std::vector<DataClass::Stagetable> rows = {stage(0, 0, kCalmSpin, "1,4;2,2")};
  engine.random().seed(5);
  Roulette* a = makeWheel(rows);
  engine.random().seed(5);
  a->InitGameStart(0);
  const auto first = ringOf(a->gameObject());
  EXPECT_EQ(first.size(), 6u);
  dropWheel(a);

  Roulette* b = makeWheel(rows);
  engine.random().seed(5);
  b->InitGameStart(0);
  EXPECT_EQ(ringOf(b->gameObject()), first);
  dropWheel(b);

  Roulette* c = makeWheel(rows);
  c->InitGameStart(0);
  EXPECT_NE(ringOf(c->gameObject()), first);
}

TEST_F(LayoutTest, TargetCellsParseInTextOrder) {
  Roulette* wheel = makeWheel({});
  using G = Roulette::TargetGroup;
  struct Case {
    std::string cell;
    std::vector<G> groups;
  };
  const std::vector<Case> cases = {
      {"1,4;2,2|3,5|1,3|2,2;4,1", {G{{1, 4}, {2, 2}}, G{{3, 5}}, G{{1, 3}}, G{{2, 2}, {4, 1}}}},
      {"5,1;1,2", {G{{5, 1}, {1, 2}}}},
      {" 1 , 4 ; 2,2 | 3, 0", {G{{1, 4}, {2, 2}}, G{{3, 0}}}},
      {"1,12;2,3;3,0;4,0;5,1", {G{{1, 12}, {2, 3}, {3, 0}, {4, 0}, {5, 1}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(wheel->TargesList(c.cell), c.groups) << c.cell;
}

TEST_F(LayoutTest, BadTargetCellsAreContentErrorsNamingTheCell) {
  Roulette* wheel = makeWheel({});
  struct Case {
    std::string cell;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"", "empty group 0"},
      {"1,4|", "empty group 1"},
      {"1,4||2,2", "empty group 1"},
      {"1", "needs two numbers"},
      {"1,2;", "needs two numbers"},
      {"1,2,3", "needs two numbers"},
      {"1,x", "\"x\" is not an integer"},
      {"1.5,2", "\"1.5\" is not an integer"},
      {"1,2;1,3", "kind 1 appears twice in group 0"},
      {"1,2|3,1;3,4", "kind 3 appears twice in group 1"},
      {"1,-2", "negative count"},
      {"1,99999999999", "is not an integer"},
  };
  for (const Case& c : cases) {
    try {
      wheel->TargesList(c.cell);
      ADD_FAILURE() << "accepted \"" << c.cell << "\"";
    } catch (const eng::ContentError& e) {
      EXPECT_THAT(e.what(), HasSubstr("target cell \"" + c.cell + "\"")) << c.cell;
      EXPECT_THAT(e.what(), HasSubstr(c.why)) << c.cell;
    }
  }
}

TEST_F(LayoutTest, NormalAndBossRowsUseTheirOwnGroupsOnBothRings) {
  const std::string cell = "1,4;2,2|3,5|1,3|2,2;4,1";
  Roulette* wheel = makeWheel({stage(0, 2, kCalmSpin, cell), stage(1, 2, kCalmSpin, cell)});
  Roulette& small = inner(*wheel);
  const auto names = [&](eng::GameObject& w) {
    std::multiset<std::string> out;
    for (eng::GameObject* t : childrenOf(w)) out.insert(t->name);
    return out;
  };

  small.transform().setPosition({2.0f, 1.0f, 0.0f});
  small.transform().setLocalRotation(40.0f);
  wheel->InitGameStart(0);
  EXPECT_EQ(
      names(wheel->gameObject()),
      (std::multiset<std::string>{"Bottle", "Bottle", "Bottle", "Bottle", "Bottle1", "Bottle1"}));
  EXPECT_EQ(names(small.gameObject()), (std::multiset<std::string>{"Bottle", "Bottle", "Bottle"}));
  EXPECT_TRUE(small.gameObject().activeSelf());
  EXPECT_FALSE(wheel->gameObject().getComponent<eng::CircleCollider2D>()->enabled());
  EXPECT_EQ(small.transform().position(), wheel->transform().position())
      << "a normal layout centres the inner wheel";
  for (eng::GameObject* t : childrenOf(small.gameObject())) {
    EXPECT_NEAR(std::hypot(t->transform().localPosition().x, t->transform().localPosition().y),
                1.5f, 1e-4f);
    EXPECT_EQ(t->getComponent<eng::SpriteRenderer>()->sortingOrder, 2);
  }
  EXPECT_EQ(wheel->TargetCount(), 9);

  engine.tick();
  small.transform().setPosition({2.0f, 1.0f, 0.0f});
  wheel->InitGameStart(1);
  EXPECT_EQ(wheel->TargetCount(), 9 + 8) << "cleared children still count until the frame ends";
  engine.tick();
  EXPECT_EQ(names(wheel->gameObject()),
            (std::multiset<std::string>{"Bottle2", "Bottle2", "Bottle2", "Bottle2", "Bottle2"}));
  EXPECT_EQ(names(small.gameObject()),
            (std::multiset<std::string>{"Bottle1", "Bottle1", "Bottle3"}));
  EXPECT_EQ(small.transform().position(), glm::vec3(2.0f, 1.0f, 0.0f))
      << "a boss layout leaves the inner wheel where it was";
  EXPECT_TRUE(wheel->GameIsStart);
  EXPECT_EQ(wheel->TargetCount(), 8);
}

TEST_F(LayoutTest, CrazyRingIsEvenlySpacedInTextOrder) {
  Roulette* wheel =
      makeWheel(std::vector<DataClass::Stagetable>(2, stage(0, 0, kCalmSpin, "1,0")),
                {special(1, 0, "1,3;2,2;3,1;4,0;5,2"), special(1, 0, "1,1;2,1;3,1;4,1;5,0;7,2")});
  wheel->initSpactiLevel(0);
  EXPECT_EQ(wheel->CrazyBottleNum, 8);
  EXPECT_EQ(ringOf(wheel->gameObject()), (std::map<int, std::string>{{0, "Bottle"},
                                                                     {45, "Bottle"},
                                                                     {90, "Bottle"},
                                                                     {135, "Bottle1"},
                                                                     {180, "Bottle1"},
                                                                     {225, "Bottle2"},
                                                                     {270, "Bottle4"},
                                                                     {315, "Bottle4"}}));
  EXPECT_TRUE(wheel->GameIsStart);
  EXPECT_FALSE(wheel->HappyLevel);

  // Kinds 6 and 7 are not counted and wrap round onto used slots.
  engine.tick();
  wheel->initSpactiLevel(1);
  engine.tick();
  EXPECT_EQ(wheel->CrazyBottleNum, 4);
  int sixes = 0;
  for (eng::GameObject* t : childrenOf(wheel->gameObject())) {
    if (t->name == "Bottle6") {
      ++sixes;
      const int angle = static_cast<int>(std::lround(slotAngle(*t))) % 360;
      EXPECT_TRUE(angle == 0 || angle == 90) << angle;
    }
  }
  EXPECT_EQ(sixes, 2);
  EXPECT_EQ(wheel->TargetCount(), 6);
}

TEST_F(LayoutTest, CrazyInnerRingAndAnEarlierInnerWheelLeftAsItWas) {
  Roulette* wheel =
      makeWheel({stage(0, 2, kCalmSpin, "1,1|1,0|1,2"), stage(0, 0, kCalmSpin, "1,0")},
                {special(1, 2, "1,2;2,0;3,0;4,0;5,2|1,1;2,1;3,1;4,0;5,0"),
                 special(1, 0, "1,2;2,0;3,0;4,0;5,0")});
  Roulette& small = inner(*wheel);
  wheel->initSpactiLevel(0);
  EXPECT_EQ(wheel->CrazyBottleNum, 3) << "the inner ring's count replaces the outer one's";
  EXPECT_EQ(ringOf(small.gameObject()),
            (std::map<int, std::string>{{0, "Bottle"}, {120, "Bottle1"}, {240, "Bottle2"}}));
  EXPECT_EQ(wheel->TargetCount(), 7);

  // A normal level with an inner ring, then a crazy level without: the inner wheel stays shown
  // and the outer collider stays off.
  engine.tick();
  wheel->InitGameStart(0);
  engine.tick();
  wheel->initSpactiLevel(1);
  engine.tick();
  EXPECT_TRUE(small.gameObject().activeSelf());
  EXPECT_EQ(small.transform().childCount(), 0);
  EXPECT_FALSE(wheel->gameObject().getComponent<eng::CircleCollider2D>()->enabled());
}

TEST_F(LayoutTest, LayoutErrorsStopWhereTheyAreMetAndTheWheelStaysIdle) {
  struct Case {
    DataClass::Stagetable row;
    std::string message;
    int placedOuter;
    bool innerShown;
  };
  const std::vector<Case> cases = {
      {stage(0, 0, kCalmSpin, "1,13"), "target cell \"1,13\": more than 12 targets", 12, false},
      {stage(0, 0, kCalmSpin, "1,7;2,6"), "more than 12 targets", 12, false},
      {stage(0, 2, kCalmSpin, "1,3"), "target cell \"1,3\": no group 2", 3, true},
      {stage(0, 0, kCalmSpin, "1,2;9,1"), "target cell \"1,2;9,1\": kind 9 has no template", 2,
       false},
      {stage(0, 0, kCalmSpin, "0,1"), "kind 0 has no template", 0, false},
      {stage(1, 0, kCalmSpin, "1,3"), "target cell \"1,3\": no group 1", 0, false},
      {stage(0, 0, kCalmSpin, "1,3|2;2"), "target cell \"1,3|2;2\"", 0, true},
  };
  for (const Case& c : cases) {
    Roulette* wheel = makeWheel({c.row});
    try {
      wheel->InitGameStart(0);
      ADD_FAILURE() << "accepted " << c.row.target;
    } catch (const eng::ContentError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.row.target;
    }
    EXPECT_EQ(wheel->transform().childCount(), c.placedOuter) << c.row.target;
    EXPECT_EQ(wheel->RouletteSmall->activeSelf(), c.innerShown) << c.row.target;
    EXPECT_FALSE(wheel->GameIsStart) << c.row.target;
    dropWheel(wheel);
  }
}

TEST_F(LayoutTest, CrazyRowsNeedAllFiveKinds) {
  Roulette* wheel =
      makeWheel(std::vector<DataClass::Stagetable>(3, stage(0, 0, kCalmSpin, "1,0")),
                {special(1, 0, "1,3;2,2;3,1;5,2"), special(1, 2, "1,1;2,1;3,1;4,1;5,1"),
                 special(1, 0, "6,2;1,0;2,0;3,0;4,0;5,0")});
  EXPECT_THROW(
      {
        try {
          wheel->initSpactiLevel(0);
        } catch (const eng::ContentError& e) {
          EXPECT_THAT(e.what(), HasSubstr("group 0 lacks kind 4"));
          throw;
        }
      },
      eng::ContentError);
  EXPECT_EQ(wheel->transform().childCount(), 0);
  engine.tick();
  EXPECT_THROW(wheel->initSpactiLevel(1), eng::ContentError) << "no group 1 for the inner ring";
  engine.tick();
  // No counted slot at all: kind 6 has nowhere to go.
  EXPECT_THROW(wheel->initSpactiLevel(2), eng::ContentError);
}

TEST_F(LayoutTest, HappyLevelCountsItsThrownBottlesAndThrowsTheFirst) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,0")}, {special(0, 0, "1,10")});
  wheel->initSpactiLevel(0);
  EXPECT_TRUE(wheel->HappyLevel);
  EXPECT_EQ(wheel->CrazyBottleNum, 11);
  EXPECT_EQ(wheel->TargetCount(), 11);
  EXPECT_EQ(wheel->bottleNum, 1);
  EXPECT_FALSE(wheel->gameObject().getComponent<eng::CircleCollider2D>()->enabled());
  EXPECT_FALSE(wheel->sprite->enabled());
  ASSERT_EQ(wheel->transform().childCount(), 1);
  eng::GameObject& bottle = wheel->transform().child(0)->gameObject();
  EXPECT_EQ(bottle.name, "Bottle_center");
  EXPECT_NEAR(std::abs(bottle.transform().position().x), 7.0f, 1e-4f);
  EXPECT_NE(bottle.getComponent<eng::Rigidbody2D>(), nullptr);
  EXPECT_EQ(wheel->TargetCount(), 11) << "whatever is on screen";

  // Back to a normal level: the rules clear HappyLevel first.
  engine.tick();
  wheel->HappyLevel = false;
  wheel->InitGameStart(0);
  engine.tick();
  EXPECT_TRUE(wheel->gameObject().getComponent<eng::CircleCollider2D>()->enabled());
  EXPECT_TRUE(wheel->sprite->enabled());
  EXPECT_EQ(wheel->TargetCount(), 0);
}

TEST_F(LayoutTest, HappyRowWithoutItsBottleCountIsAContentError) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,0")}, {special(0, 0, "2,10")});
  EXPECT_THROW(wheel->initSpactiLevel(0), eng::ContentError);
  EXPECT_EQ(wheel->transform().childCount(), 0);
}

TEST_F(LayoutTest, DoubleGunLevelCountsMinusOneAndSchedulesItsTarget) {
  Roulette* wheel = makeWheel({stage(0, 0, kCalmSpin, "1,0")}, {special(2, 0, "")});
  eng::GameObject* stateObject = engine.createObject("GameInstance");
  auto* state = stateObject->addComponent<GameInstance>();
  ASSERT_EQ(GameInstance::instance.get(), state);
  wheel->initSpactiLevel(0);
  EXPECT_TRUE(wheel->HappyLevel);
  EXPECT_TRUE(state->isDoubleGunGame);
  EXPECT_EQ(wheel->bottleNum, -1);
  EXPECT_EQ(wheel->TargetCount(), -1);
  EXPECT_TRUE(engine.isInvoking(wheel, "DoubleGunTag"));
  EXPECT_FALSE(wheel->sprite->enabled());
  engine.destroyImmediate(stateObject);
}

TEST_F(LayoutTest, TargetCountAndCleanAllChildCoverBothWheels) {
  Roulette* wheel = makeWheel({stage(0, 2, kCalmSpin, "1,5|1,0|2,3")});
  wheel->InitGameStart(0);
  EXPECT_EQ(wheel->TargetCount(), 8);
  wheel->CleanAllChild();
  EXPECT_EQ(wheel->TargetCount(), 8) << "destruction takes effect at the end of the frame";
  engine.tick();
  EXPECT_EQ(wheel->TargetCount(), 0);
  EXPECT_EQ(wheel->transform().childCount(), 0);
  EXPECT_EQ(inner(*wheel).transform().childCount(), 0);
  EXPECT_NE(wheel->RouletteSmall.get(), nullptr) << "the inner wheel is not a target";
  EXPECT_NE(wheel->IceBgsprite.get(), nullptr) << "nor is the frost overlay";
}

TEST_F(LayoutTest, DoubleGunKindsCycleThroughTheList) {
  Roulette* wheel = makeWheel({});
  const auto run = [&](const std::string& cell, int n) {
    wheel->nextIndex = 0;
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(wheel->ItemPostion(cell));
    return out;
  };
  EXPECT_THAT(run("0,1,2,3", 7), ElementsAre(1, 2, 3, 1, 2, 3, 1));
  EXPECT_THAT(run("0,1", 3), ElementsAre(1, 1, 1));
  EXPECT_THAT(run("0", 3), ElementsAre(1, 2, 3));
  // The count goes on from one double-gun level to the next; a level with a shorter list than
  // the one before starts again at its first kind instead of counting past its last.
  wheel->nextIndex = 0;
  for (int i = 0; i < 6; ++i) wheel->ItemPostion("0,1,2,3,4,5,6,7");
  ASSERT_EQ(wheel->nextIndex, 6);
  std::vector<int> after;
  for (int i = 0; i < 4; ++i) after.push_back(wheel->ItemPostion("0,1,2,3"));
  EXPECT_THAT(after, ElementsAre(1, 2, 3, 1));
  EXPECT_EQ(Roulette::SwitchDoubleTag(0), "Prefab/ThrowThing/Target");
  EXPECT_EQ(Roulette::SwitchDoubleTag(7), "Prefab/ThrowThing/Target 7");
  EXPECT_EQ(Roulette::SwitchDoubleTag(8), "");
}

TEST_F(LayoutTest, AMarkerHidesItselfInPlay) {
  eng::GameObject* marker = engine.instantiate("Prefab/Wheel/BottleControl");
  EXPECT_TRUE(marker->activeSelf());
  engine.tick();
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(LayoutTest, MakeCircleLaysMarkersOnTheRing) {
  eng::GameObject* markers = engine.createObject("ControlPartent");
  Roulette* wheel = makeWheel({});
  EXPECT_FALSE(markers->activeSelf()) << "the wheel hides the hand-placed markers at play time";
  engine.createObject("old outer target", &wheel->transform());
  engine.createObject("inner target", &inner(*wheel).transform());
  wheel->MakeCircle(4);
  ASSERT_EQ(markers->transform().childCount(), 4);
  engine.tick();
  EXPECT_EQ(wheel->transform().childCount(), 0) << "the wheel's own targets go";
  EXPECT_EQ(inner(*wheel).transform().childCount(), 1) << "the inner wheel is left alone";
  const glm::vec3 second = markers->transform().child(1)->localPosition();
  EXPECT_NEAR(second.x, -5.0f, 1e-4f);
  EXPECT_NEAR(second.y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(markers->transform().child(2)->localRotation(), 180.0f);
  EXPECT_FALSE(markers->transform().child(0)->gameObject().activeInHierarchy());
  // Clearing finds the markers even though they are out of play.
  wheel->Clean();
  engine.tick();
  EXPECT_EQ(markers->transform().childCount(), 0);
}

TEST_F(LayoutTest, TheWheelTemplateSizesItsDiscAndKeepsOnlyTargetsAsChildren) {
  eng::GameObject* object = engine.instantiateJson(eng::Json::parse(
      R"({"prefab": "Prefab/Wheel/Roulette", "name": "Roulette", "set": {"Roulette": {"radius": 6}}})"));
  Roulette* wheel = object->getComponent<Roulette>();
  wheel->date.stagetables = {stage(0, 0, kCalmSpin, "1,0")};
  engine.tick();
  EXPECT_FLOAT_EQ(object->getComponent<eng::CircleCollider2D>()->radius, 6.0f);
  EXPECT_EQ(object->transform().childCount(), 0);
  ASSERT_TRUE(wheel->smallRou);
  EXPECT_EQ(wheel->smallRou->transform().parent(), nullptr);
  EXPECT_EQ(wheel->IceBgsprite->transform().parent(), nullptr);
  EXPECT_FLOAT_EQ(wheel->smallRou->gameObject().getComponent<eng::CircleCollider2D>()->radius,
                  wheel->smallRou->radius);
  EXPECT_EQ(wheel->TargetCount(), 0);
  EXPECT_EQ(object->getComponent<eng::Rigidbody2D>()->bodyType, eng::RigidbodyType2D::Kinematic);
}

}  // namespace
