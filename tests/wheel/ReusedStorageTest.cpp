#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WheelTestSupport.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Ref.h"
#include "game/wheel/Target.h"

using namespace wheeltest;

namespace {

// What a template's instance looks like as it is made: every object of the tree with its
// place, switches and components, each with the values of its fields.
std::vector<std::string> describe(eng::GameObject& root) {
  std::vector<std::string> lines;
  const auto visit = [&](const auto& self, eng::GameObject& o, const std::string& path) -> void {
    const eng::Transform& t = o.transform();
    lines.push_back(
        path + " tag=" + o.tag + " layer=" + std::to_string(o.layer) +
        " active=" + std::to_string(o.activeSelf()) + " at " + std::to_string(t.localPosition().x) +
        "," + std::to_string(t.localPosition().y) + " turn " + std::to_string(t.localRotation()) +
        " scale " + std::to_string(t.localScale().x) + "," + std::to_string(t.localScale().y));
    for (const auto& c : o.components()) {
      lines.push_back(path + " " + c->typeName() + " enabled=" + std::to_string(c->enabled()) +
                      " " + c->type()->writeFields(c.get(), true).dump());
    }
    for (eng::Transform* child : t.children()) {
      self(self, child->gameObject(), path + "/" + child->gameObject().name);
    }
  };
  visit(visit, root, root.name);
  return lines;
}

void collect(eng::GameObject& root, std::set<const void*>& blocks) {
  blocks.insert(&root);
  for (const auto& c : root.components()) blocks.insert(c.get());
  for (eng::Transform* child : root.transform().children()) collect(child->gameObject(), blocks);
}

using ReusedStorageTest = WheelFixture;

// Bullets, shells, targets and bursts come and go all through a level, and their storage is
// handed out again: an instance built where an earlier one lived, after that one was used (it
// flew, broke, burst) and destroyed, is the same as the first instance was when it was made,
// and nothing held for the old one answers for the new.
TEST_F(ReusedStorageTest, AnInstanceInReusedStorageIsBuiltAfresh) {
  const std::vector<std::string> templates = {
      "Prefab/Bullet/Bullet",      "Prefab/Bullet/Shell",     "Prefab/Bottle/Bottle",
      "Prefab/Bottle 2/Bottle2",   "Prefab/Bottle 5/Bottle5", "Prefab/Effect/Spark",
      "Prefab/Effect/BottleBreak", "Prefab/Effect/CapBurst",  "Prefab/gun/handgun",
  };
  for (const std::string& path : templates) {
    SCOPED_TRACE(path);
    eng::GameObject* first = engine.instantiate(path, {0.0f, -4.0f, 0.0f}, 0.0f);
    const std::vector<std::string> made = describe(*first);
    std::set<const void*> blocks;
    collect(*first, blocks);
    const eng::Ref<eng::GameObject> old(first);

    // Use it: a target takes every hit it can, everything runs for a while.
    for (int hit = 0; hit < 6; ++hit) {
      if (auto* target = first->getComponentInChildren<Target>()) {
        if (target->TargetType > 0 && !target->gameObject().isDestroyQueued()) {
          eng::Engine::guard("hit", [&] { target->HitOn(); });
        }
      }
      engine.runTicks(20);
      if (!old) break;
    }
    if (old) engine.destroy(old.get());
    engine.runTicks(240);  // bursts detached from a broken target end on their own
    ASSERT_FALSE(old);

    eng::GameObject* again = engine.instantiate(path, {0.0f, -4.0f, 0.0f}, 0.0f);
    EXPECT_EQ(describe(*again), made);
    EXPECT_FALSE(old) << "a reference to the old instance answers for the new one";
    if (eng::BlockPool::keepsBlocks()) {
      std::set<const void*> reused;
      collect(*again, reused);
      EXPECT_TRUE(std::any_of(reused.begin(), reused.end(), [&](const void* p) {
        return blocks.contains(p);
      })) << "the new instance was not built in the old one's storage";
    }
    engine.destroy(again);
    engine.tick();
  }
}

}  // namespace
