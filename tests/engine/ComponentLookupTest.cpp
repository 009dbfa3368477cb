#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestComponents.h"

using namespace enginetest;

namespace {

// A small family of components: a base and two kinds of it, an unrelated one, and two that
// are also a plain interface, one of which has its component part after the interface, so
// that a pointer to it as a Component is not a pointer to it as itself.
class Shape : public eng::Component {};
class Circle : public Shape {};
class Square : public Shape {};
class Sound : public eng::Component {};
class Hittable {
 public:
  virtual ~Hittable() = default;
  int hits = 0;
};
class Target : public Shape, public Hittable {};
class Crate : public Hittable, public eng::Component {};

class ComponentLookupTest : public ::testing::Test, public EngineFixture {};

TEST_F(ComponentLookupTest, EveryLookupAnswersAsTheClassesDoTheFirstTimeAndAfter) {
  // Two objects holding the same classes in other orders: an answer kept for a class must not
  // depend on where its component sits or on which object was asked first.
  auto* a = engine.createObject("a");
  auto* circle = a->addComponent<Circle>();
  auto* sound = a->addComponent<Sound>();
  auto* target = a->addComponent<Target>();
  auto* crate = a->addComponent<Crate>();
  auto* b = engine.createObject("b");
  auto* crate2 = b->addComponent<Crate>();
  auto* square = b->addComponent<Square>();
  auto* target2 = b->addComponent<Target>();

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(a->getComponent<Shape>(), circle);
    EXPECT_EQ(a->getComponent<Circle>(), circle);
    EXPECT_EQ(a->getComponent<Square>(), nullptr);
    EXPECT_EQ(a->getComponent<Sound>(), sound);
    EXPECT_EQ(a->getComponent<Target>(), target);
    EXPECT_EQ(a->getComponent<Hittable>(), static_cast<Hittable*>(target));
    EXPECT_EQ(a->getComponent<const Crate>(), crate);
    EXPECT_EQ(a->getComponent<eng::Component>(), circle);
    EXPECT_EQ(a->getComponents<Shape>(), (std::vector<Shape*>{circle, target}));
    EXPECT_EQ(a->getComponents<Hittable>(),
              (std::vector<Hittable*>{target, static_cast<Hittable*>(crate)}));

    EXPECT_EQ(b->getComponent<Shape>(), square);
    EXPECT_EQ(b->getComponent<Circle>(), nullptr);
    EXPECT_EQ(b->getComponent<Sound>(), nullptr);
    EXPECT_EQ(b->getComponent<Hittable>(), static_cast<Hittable*>(crate2));
    EXPECT_EQ(b->getComponent<Crate>(), crate2);
    std::vector<Hittable*> visited;
    b->forEachComponent<Hittable>([&](Hittable& h) { visited.push_back(&h); });
    EXPECT_EQ(visited, (std::vector<Hittable*>{crate2, target2}));
  }
  // What is reached through the answer is the component itself.
  b->getComponent<Crate>()->hits = 3;
  EXPECT_EQ(crate2->hits, 3);
}

TEST_F(ComponentLookupTest, AComponentOnItsWayOutIsNotFound) {
  auto* o = engine.createObject("o");
  auto* first = o->addComponent<Circle>();
  auto* second = o->addComponent<Square>();
  EXPECT_EQ(o->getComponent<Shape>(), first);
  engine.destroy(first);
  EXPECT_EQ(o->getComponent<Shape>(), second);
  EXPECT_EQ(o->getComponent<Circle>(), nullptr);
  engine.tick();
  EXPECT_EQ(o->getComponents<Shape>(), (std::vector<Shape*>{second}));
}

}  // namespace
