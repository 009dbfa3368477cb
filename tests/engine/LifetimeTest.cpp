#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestComponents.h"
#include "engine/core/LogCapture.h"

using namespace enginetest;

namespace {

class LifetimeTest : public ::testing::Test, public EngineFixture {};

TEST_F(LifetimeTest, ReferenceReadsEmptyAfterTheFlushAndNeverAnswersForAReusedSlot) {
  auto* obj = engine.createObject("victim");
  auto* rec = obj->addComponent<Recorder>();
  eng::Ref<eng::GameObject> objRef(obj);
  eng::Ref<Recorder> recRef(rec);
  const eng::ObjectId oldId = obj->id();

  engine.destroy(obj);
  EXPECT_TRUE(objRef) << "still there until the end of the frame";
  engine.tick();
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(recRef);
  EXPECT_EQ(objRef.get(), nullptr);

  // Make objects until one lands in the freed slot.
  eng::GameObject* reuse = nullptr;
  for (int i = 0; i < 64 && !reuse; ++i) {
    auto* o = engine.createObject("new");
    if (o->id().index == oldId.index) reuse = o;
  }
  ASSERT_NE(reuse, nullptr) << "the slot was never reused";
  EXPECT_NE(reuse->id().generation, oldId.generation);
  EXPECT_FALSE(objRef) << "a stale reference must not answer for the new occupant";
}

TEST_F(LifetimeTest, DestroyedObjectIsStillFoundAndCountedUntilTheFrameEnds) {
  auto* parent = engine.createObject("parent");
  auto* child = engine.createObject("child", &parent->transform());
  auto* grandchild = engine.createObject("grandchild", &child->transform());
  eng::Ref<eng::GameObject> grandRef(grandchild);

  struct Destroyer : eng::Component {
    eng::Ref<eng::GameObject> victim;
    bool sawIt = false;
    void update() override {
      if (!victim) return;
      eng::engine().destroy(victim.get());
      sawIt =
          eng::engine().find("child") != nullptr && victim->transform().parent()->childCount() == 1;
    }
  };
  auto* d = engine.createObject("destroyer")->addComponent<Destroyer>();
  d->victim = child;

  engine.tick();
  EXPECT_TRUE(d->sawIt);
  EXPECT_EQ(engine.find("child"), nullptr);
  EXPECT_FALSE(grandRef) << "children go with their parent";
  EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(LifetimeTest, FlushRepeatsUntilNothingIsQueued) {
  // Each destroyed link destroys the next one from its onDestroy.
  struct Chain : eng::Component {
    eng::Ref<eng::GameObject> next;
    void onDestroy() override {
      if (next) eng::engine().destroy(next.get());
    }
  };
  std::vector<eng::Ref<eng::GameObject>> links;
  eng::GameObject* previous = nullptr;
  for (int i = 0; i < 5; ++i) {
    auto* o = engine.createObject("link" + std::to_string(i));
    auto* c = o->addComponent<Chain>();
    (void)c;
    if (previous) previous->getComponent<Chain>()->next = o;
    links.emplace_back(o);
    previous = o;
  }
  engine.destroy(links.front().get());
  engine.tick();
  for (const auto& link : links) EXPECT_FALSE(link);
}

// What is destroyed leaves the engine's lists, old or new, and the rest keep their creation
// order: the per-frame pass and the searches go by it.
TEST_F(LifetimeTest, DestroyingOldAndNewObjectsKeepsTheRestInCreationOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> destroyed;
  };
  const Case cases[] = {
      {"the newest", {"E"}},
      {"the oldest", {"A"}},
      {"old and new at once", {"B", "E"}},
      {"a parent, with its child made last", {"C"}},
      {"a component alone", {"D:Recorder"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (eng::GameObject* root : engine.rootObjects()) engine.destroyImmediate(root);
    journal().clear();
    for (const char* name : {"A", "B", "C", "D", "E"}) {
      engine.createObject(name)->addComponent<Recorder>();
    }
    engine.createObject("C1", &engine.find("C")->transform())->addComponent<Recorder>();
    for (const std::string& d : k.destroyed) {
      if (d.ends_with(":Recorder")) {
        engine.destroy(engine.find(d.substr(0, d.find(':')))->getComponent<Recorder>());
      } else {
        engine.destroy(engine.find(d));
      }
    }
    engine.tick();
    journal().clear();
    engine.tick();
    std::vector<std::string> expected;
    for (const char* name : {"A", "B", "C", "D", "E", "C1"}) {
      const std::string n = name;
      const bool gone = std::find(k.destroyed.begin(), k.destroyed.end(), n) != k.destroyed.end() ||
                        (n == "C1" && std::find(k.destroyed.begin(), k.destroyed.end(), "C") !=
                                          k.destroyed.end());
      if (!gone) expected.push_back(n);
    }
    std::vector<std::string> names;
    for (const auto& o : engine.objects()) names.push_back(o->name);
    EXPECT_EQ(names, expected);
    std::vector<std::string> updated;
    for (const std::string& n : expected) {
      if (!(n == "D" && k.destroyed.front() == "D:Recorder")) updated.push_back(n + ".update");
    }
    EXPECT_EQ(journal(), updated) << "one update each, in creation order";
  }
}

TEST_F(LifetimeTest, DelayedDestroyWaitsItsSeconds) {
  auto* o = engine.createObject("later");
  eng::Ref<eng::GameObject> ref(o);
  engine.destroy(o, 0.5f);
  engine.runTicks(59);
  EXPECT_TRUE(ref);
  engine.runTicks(1);
  EXPECT_FALSE(ref);
}

TEST_F(LifetimeTest, HooksRunInOrderAndOnlyWhileActive) {
  auto* o = engine.createObject("o");
  o->setActive(false);
  auto* rec = o->addComponent<Recorder>();
  EXPECT_TRUE(journal().empty()) << "no hook on an inactive object";

  o->setActive(true);
  engine.tick();
  engine.tick();
  rec->setEnabled(false);
  engine.tick();
  rec->setEnabled(true);
  engine.destroy(o);
  engine.tick();

  const std::vector<std::string> expected = {"o.awake",     "o.onEnable",  "o.start",    "o.update",
                                             "o.update",    "o.onDisable", "o.onEnable", "o.update",
                                             "o.onDisable", "o.onDestroy"};
  EXPECT_EQ(journal(), expected);
}

TEST_F(LifetimeTest, ThrowingHookIsLoggedAndTheOthersStillRun) {
  eng::LogCapture log;
  auto* a = engine.createObject("a")->addComponent<Recorder>();
  a->throwInUpdate = true;
  auto* b = engine.createObject("b")->addComponent<Recorder>();
  engine.runTicks(3);
  EXPECT_EQ(a->updates, 3);
  EXPECT_EQ(b->updates, 3);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 3);
  EXPECT_TRUE(log.contains(eng::LogLevel::Error, "boom in"));
}

TEST_F(LifetimeTest, ComponentCreatedDuringUpdateStartsNextTick) {
  struct Spawner : eng::Component {
    bool done = false;
    void update() override {
      if (done) return;
      done = true;
      eng::engine().createObject("spawned")->addComponent<Recorder>();
    }
  };
  engine.createObject("spawner")->addComponent<Spawner>();
  engine.tick();
  EXPECT_EQ(journal(), (std::vector<std::string>{"spawned.awake", "spawned.onEnable"}));
  engine.tick();
  EXPECT_EQ(journal().back(), "spawned.update");
}

TEST_F(LifetimeTest, FindsByNameTagAndTypeAmongActiveObjects) {
  auto* a = engine.createObject("Roulette");
  a->tag = "Destroyable";
  auto* b = engine.createObject("Other");
  b->tag = "Destroyable";
  b->addComponent<Stats>();
  EXPECT_EQ(engine.find("Roulette"), a);
  EXPECT_EQ(engine.findObjectsWithTag("Destroyable").size(), 2u);
  EXPECT_EQ(engine.findObjectOfType<Stats>(), b->getComponent<Stats>());
  b->setActive(false);
  EXPECT_EQ(engine.findObjectOfType<Stats>(), nullptr);
  EXPECT_EQ(engine.findObjectOfType<Stats>(true), b->getComponent<Stats>());
  EXPECT_EQ(engine.findWithTag("Destroyable"), a);
}

}  // namespace
