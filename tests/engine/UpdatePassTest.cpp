#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestComponents.h"

using namespace enginetest;

namespace {

// Notes its start and updates; `act` runs once, inside its first update of the tick `actAt`.
class Step : public eng::Component {
 public:
  std::string label;
  long actAt = 0;
  std::function<void()> act;

  void start() override { journal().push_back(label + ".start"); }
  void update() override {
    journal().push_back(label + ".update");
    if (act && static_cast<long>(eng::time().frameCount) == actAt) std::exchange(act, {})();
  }

  static void reflect(eng::TypeBuilder<Step>& t) { t.field("label", &Step::label); }
};

// A component that has update only through its base.
class LaterStep : public Step {};

// One whose update is not public: the per-frame pass cannot tell and must still call it.
class HiddenStep : public eng::Component {
 public:
  std::string label;

 private:
  void update() override { journal().push_back(label + ".update"); }
};

static_assert(!eng::hasOwnUpdate<eng::Component>());
static_assert(!eng::hasOwnUpdate<Stats>());
static_assert(eng::hasOwnUpdate<Step>());
static_assert(eng::hasOwnUpdate<LaterStep>());
static_assert(eng::hasOwnUpdate<HiddenStep>());

// Objects a, b and c, created in that order, each with a Step and components without an
// update of their own between them.
struct Scene {
  eng::Engine& engine;
  eng::GameObject* a = nullptr;
  eng::GameObject* b = nullptr;
  eng::GameObject* c = nullptr;
  eng::GameObject* off = nullptr;  // an inactive object
  Step* sa = nullptr;
  Step* sb = nullptr;
  Step* sc = nullptr;

  explicit Scene(eng::Engine& e) : engine(e) {
    off = engine.createObject("off");
    off->setActive(false);
    a = engine.createObject("a");
    a->addComponent<Stats>();
    sa = add(*a, "a");
    b = engine.createObject("b");
    sb = add(*b, "b");
    b->addComponent<Stats>();
    c = engine.createObject("c");
    c->addComponent<Stats>();
    sc = add(*c, "c");
  }

  static Step* add(eng::GameObject& o, const std::string& label) {
    auto* s = o.addComponent<Step>();
    s->label = label;
    return s;
  }
};

struct Case {
  const char* name;
  // Arms the scene: which step acts, at which tick, doing what.
  std::function<void(Scene&)> arm;
  std::vector<std::string> tick2;  // the journal of tick 2, where the acts happen
  std::vector<std::string> tick3;
};

const std::vector<std::string> kAll = {"a.update", "b.update", "c.update"};

std::vector<Case> cases() {
  return {
      {"a later component disabled by an earlier one misses this tick",
       [](Scene& s) { s.sa->act = [&s] { s.sc->setEnabled(false); }; },
       {"a.update", "b.update"},
       {"a.update", "b.update"}},
      {"an earlier component disabled by a later one has had its update",
       [](Scene& s) { s.sc->act = [&s] { s.sa->setEnabled(false); }; },
       kAll,
       {"b.update", "c.update"}},
      {"a started component enabled by an earlier one updates in the same tick",
       [](Scene& s) {
         s.sb->setEnabled(false);
         s.sa->act = [&s] { s.sb->setEnabled(true); };
       },
       kAll, kAll},
      {"a started component enabled by a later one waits for the next tick",
       [](Scene& s) {
         s.sa->setEnabled(false);
         s.sc->act = [&s] { s.sa->setEnabled(true); };
       },
       {"b.update", "c.update"},
       kAll},
      {"an object switched off by an earlier component misses this tick",
       [](Scene& s) { s.sa->act = [&s] { s.b->setActive(false); }; },
       {"a.update", "c.update"},
       {"a.update", "c.update"}},
      {"an object moved under an inactive parent stops updating",
       [](Scene& s) { s.sa->act = [&s] { s.c->transform().setParent(&s.off->transform()); }; },
       {"a.update", "b.update"},
       {"a.update", "b.update"}},
      {"an object moved out of an inactive parent updates again",
       [](Scene& s) {
         s.b->transform().setParent(&s.off->transform());
         s.sa->act = [&s] { s.b->transform().setParent(nullptr); };
       },
       {"a.update", "b.update", "c.update"},
       kAll},
      {"a component added during the pass starts and updates from the next tick, in creation "
       "order even on an earlier object",
       [](Scene& s) { s.sb->act = [&s] { Scene::add(*s.a, "a2"); }; },
       kAll,
       {"a2.start", "a.update", "b.update", "c.update", "a2.update"}},
      {"an object made from a template during the pass updates from the next tick",
       [](Scene& s) {
         s.sa->act = [&s] {
           s.engine.instantiateJson(
               eng::Json::parse(R"({"name": "t", "components": [{"type": "UpdatePassStep",
                                    "label": "t"}, {"type": "Stats"}]})"));
         };
       },
       kAll,
       {"t.start", "a.update", "b.update", "c.update", "t.update"}},
      {"a copy made during the pass updates from the next tick",
       [](Scene& s) {
         s.sc->act = [&s] {
           auto* copy = s.engine.clone(*s.b);
           copy->getComponent<Step>()->label = "b2";
         };
       },
       kAll,
       {"b2.start", "a.update", "b.update", "c.update", "b2.update"}},
      {"a component whose update comes from its base class is visited",
       [](Scene& s) {
         s.sa->act = [&s] {
           s.c->addComponent<LaterStep>()->label = "c2";
           s.c->addComponent<HiddenStep>()->label = "c3";
         };
       },
       kAll,
       {"c2.start", "a.update", "b.update", "c.update", "c2.update", "c3.update"}},
      {"an object destroyed during the pass still updates in this tick, then is gone",
       [](Scene& s) { s.sa->act = [&s] { s.engine.destroy(s.b); }; },
       kAll,
       {"a.update", "c.update"}},
      {"a component destroyed during the pass still updates in this tick, then is gone",
       [](Scene& s) { s.sc->act = [&s] { s.engine.destroy(s.sa); }; },
       kAll,
       {"b.update", "c.update"}},
      {"a component without an update destroyed during the pass leaves the others in order",
       [](Scene& s) { s.sa->act = [&s] { s.engine.destroy(s.b->getComponent<Stats>()); }; }, kAll,
       kAll},
      {"an object destroyed and a component added in one tick",
       [](Scene& s) {
         s.sa->act = [&s] {
           s.engine.destroy(s.a);
           Scene::add(*s.c, "c2");
         };
       },
       kAll,
       {"c2.start", "b.update", "c.update", "c2.update"}},
  };
}

TEST(UpdatePassTest, AddRemoveEnableAndSwitchDuringThePassKeepTheOrderAndTheTickTheyTakeEffect) {
  for (const Case& k : cases()) {
    SCOPED_TRACE(k.name);
    EngineFixture f;
    eng::TypeRegistry::registerType<Step>("UpdatePassStep");
    Scene scene(f.engine);
    f.engine.tick();  // every step starts and updates once
    ASSERT_EQ(journal(), (std::vector<std::string>{"a.start", "b.start", "c.start", "a.update",
                                                   "b.update", "c.update"}));
    k.arm(scene);
    for (Step* s : {scene.sa, scene.sb, scene.sc}) s->actAt = 2;
    journal().clear();
    f.engine.tick();
    EXPECT_EQ(journal(), k.tick2);
    journal().clear();
    f.engine.tick();
    EXPECT_EQ(journal(), k.tick3);
  }
}

// The same pass in one tick: a component disabled before it ever started starts on the tick
// it is enabled, before its first update, wherever it sits in the order.
TEST(UpdatePassTest, AComponentEnabledLateStartsBeforeItsFirstUpdate) {
  EngineFixture f;
  Scene scene(f.engine);
  auto* late = Scene::add(*scene.a, "late");
  late->setEnabled(false);
  f.engine.tick();
  journal().clear();
  scene.sc->actAt = 2;
  scene.sc->act = [late] { late->setEnabled(true); };
  f.engine.tick();
  EXPECT_EQ(journal(), kAll);
  journal().clear();
  f.engine.tick();
  EXPECT_EQ(journal(), (std::vector<std::string>{"late.start", "a.update", "b.update", "c.update",
                                                 "late.update"}));
}

}  // namespace
