#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/services/ExtendMethods.h"
#include "game/services/SceneSingleton.h"
#include "game/services/Utility.h"

namespace {

using Util::Utility;

class Lonely : public SceneSingleton<Lonely> {
 public:
  int calls = 0;
};

class UtilityTest : public ::testing::Test {
 protected:
  UtilityTest() {
    eng::installPhysicsModule(engine);
    eng::installRenderModule(engine);
    eng::TypeRegistry::registerType<Lonely>("Lonely");
    engine.setTargetFrameRate(120);
    Lonely::s_Instance.reset();
    Lonely::s_IsCreated = false;
  }
  eng::Camera* makeCamera(glm::vec3 at) {
    auto* o = engine.createObject("Main Camera");
    o->tag = "MainCamera";
    o->transform().setLocalPosition(at);
    return o->addComponent<eng::Camera>();
  }
  eng::Engine engine;
};

TEST(ExtendMethodsTest, KiloFormatBoundaries) {
  struct Case32 {
    std::int32_t n;
    const char* text;
  } cases32[] = {{0, "0"},
                 {999, "999"},
                 {9999, "9,999"},
                 {10000, "10K"},
                 {12345, "12K"},
                 {99999, "99K"},
                 {100000, "100K"},
                 {1234567, "1,234K"},
                 {9999999, "9,999K"},
                 {10000000, "10M"},
                 {12345678, "12M"},
                 {100000000, "100M"},
                 {1234567890, "1,234M"},
                 {-12345, "-12,345"},
                 {std::numeric_limits<std::int32_t>::min(), "-2,147,483,648"}};
  for (const auto& c : cases32) EXPECT_EQ(ExtendMethods::KiloFormat(c.n), c.text) << c.n;

  struct Case64 {
    std::int64_t n;
    const char* text;
  } cases64[] = {{10000, "10,000"},
                 {12345, "12,345"},
                 {99999, "99,999"},
                 {100000, "100K"},
                 {9999999, "9,999K"},
                 {99999999, "99M"},
                 {100000000, "100M"},
                 {9999999999LL, "9,999M"},
                 {10000000000LL, "10B"},
                 {123456789012LL, "123B"},
                 {10000000000000LL, "10T"},
                 {1234567890123456LL, "1,234T"},
                 {-5000000000LL, "-5,000,000,000"},
                 {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}};
  for (const auto& c : cases64) EXPECT_EQ(ExtendMethods::KiloFormat(c.n), c.text) << c.n;
}

TEST(ExtendMethodsTest, ShuffleOfNoneOrOneDrawsNothing) {
  for (std::size_t size : {0u, 1u}) {
    std::vector<int> list(size, 7);
    const std::mt19937 before = ExtendMethods::rng;
    ExtendMethods::Shuffle(list);
    EXPECT_TRUE(before == ExtendMethods::rng) << size;
    EXPECT_EQ(list, std::vector<int>(size, 7));
  }
  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
  const std::mt19937 before = ExtendMethods::rng;
  ExtendMethods::Shuffle(list);
  EXPECT_FALSE(before == ExtendMethods::rng);
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ExtendMethodsTest, ShuffleVisitsEveryArrangement) {
  std::set<std::vector<int>> seen;
  for (int i = 0; i < 600; ++i) {
    std::vector<int> list{1, 2, 3};
    ExtendMethods::Shuffle(list);
    seen.insert(list);
  }
  EXPECT_EQ(seen.size(), 6u);
}

TEST(ExtendMethodsTest, RaiseCallsOnlyWhatIsSet) {
  std::function<void()> none;
  EXPECT_NO_THROW(ExtendMethods::Raise(none));
  int got = 0;
  ExtendMethods::Raise(std::function<void()>([&] { got = 1; }));
  EXPECT_EQ(got, 1);
  ExtendMethods::Raise<int>(std::function<void(int)>([&](int v) { got = v; }), 42);
  EXPECT_EQ(got, 42);
  ExtendMethods::Raise<int>(std::function<void(int)>(), 5);
  EXPECT_EQ(got, 42);
}

TEST(UtilityMathTest, AdjustPointRoundsHalvesToEven) {
  struct Case {
    glm::vec2 in;
    int decimals;
    glm::vec2 out;
  } cases[] = {{{0.125f, 0.375f}, 2, {0.12f, 0.38f}},
               {{2.5f, 3.5f}, 0, {2.0f, 4.0f}},
               {{-2.5f, -0.5f}, 0, {-2.0f, -0.0f}},
               {{1.26f, -7.0f}, 1, {1.3f, -7.0f}},
               {{125.0f, 135.0f}, -1, {120.0f, 140.0f}}};
  for (const Case& c : cases) {
    const glm::vec2 got = Utility::AdjustPoint(c.in, c.decimals);
    EXPECT_FLOAT_EQ(got.x, c.out.x) << c.in.x;
    EXPECT_FLOAT_EQ(got.y, c.out.y) << c.in.y;
  }
}

TEST(UtilityMathTest, RangesAndIntervals) {
  EXPECT_FLOAT_EQ(Utility::ConvertRange(5, 0, 10, 0, 100), 50.0f);
  EXPECT_FLOAT_EQ(Utility::ConvertRange(-1, 0, 10, 100, 0), 110.0f);  // no clamping
  EXPECT_FALSE(std::isfinite(Utility::ConvertRange(1, 2, 2, 0, 1)));
  EXPECT_EQ(Utility::Interval(3, -4), 7);
  EXPECT_EQ(Utility::Interval(-4, 3), 7);
  EXPECT_EQ(Utility::Interval(INT_MIN, INT_MAX), INT_MAX) << "a gap too wide for an int stops";
  EXPECT_EQ(Utility::Interval(INT_MAX, 0), INT_MAX);
  EXPECT_FLOAT_EQ(Utility::Interval(2.5f, 1.0f), 1.5f);
}

TEST_F(UtilityTest, RandomChoicesComeOutBothWays) {
  engine.random().seed(3);
  int trues = 0, plus = 0;
  for (int i = 0; i < 400; ++i) {
    trues += Utility::TrueOrFalse() ? 1 : 0;
    const int s = Utility::RandomSign();
    ASSERT_TRUE(s == 1 || s == -1);
    plus += s == 1 ? 1 : 0;
  }
  EXPECT_GT(trues, 150);
  EXPECT_LT(trues, 250);
  EXPECT_GT(plus, 150);
  EXPECT_LT(plus, 250);
}

TEST_F(UtilityTest, InstanceIsFoundOrMadeAndStartsOverAfterDestruction) {
  Lonely* first = Lonely::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name, "Lonely");
  EXPECT_TRUE(first->gameObject().dontDestroyOnLoad());
  EXPECT_EQ(Lonely::Instance(), first);
  EXPECT_TRUE(Lonely::s_IsCreated);

  engine.destroy(&first->gameObject());
  engine.tick();
  EXPECT_FALSE(Lonely::s_IsCreated);
  EXPECT_TRUE(Lonely::s_Instance.isNull());

  // One already in the scene is found, and left to its scene.
  auto* placed = engine.createObject("placed")->addComponent<Lonely>();
  EXPECT_EQ(Lonely::Instance(), placed);
  EXPECT_FALSE(placed->gameObject().dontDestroyOnLoad());

  // Any component of the kind going away clears the registered one too.
  auto* stray = engine.createObject("stray")->addComponent<Lonely>();
  eng::Ref<Lonely> placedRef(placed);
  engine.destroy(stray);
  engine.tick();
  EXPECT_TRUE(placedRef.isNull());
  EXPECT_FALSE(Lonely::s_IsCreated);
  Lonely* again = Lonely::Instance();
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(again->gameObject().name, "Lonely");
}

TEST_F(UtilityTest, CameraBoundsFollowTheMainCamera) {
  engine.system<eng::RenderSystem>()->setScreenSize(540, 960);
  auto* cam = makeCamera({1, 2, -10});
  EXPECT_EQ(Utility::MainCamera(), cam);
  eng::Bounds b = Utility::GetCameraBounds();
  EXPECT_EQ(b.center, glm::vec3(1, 2, -10));
  EXPECT_FLOAT_EQ(b.size.x, 11.25f);
  EXPECT_FLOAT_EQ(b.size.y, 20.0f);
  EXPECT_FLOAT_EQ(b.size.z, 0.0f);

  // The cached camera gone (a scene load, say), the next one is looked up.
  engine.destroy(&cam->gameObject());
  engine.tick();
  auto* next = makeCamera({0, 0, -10});
  next->orthographicSize = 5;
  EXPECT_EQ(Utility::MainCamera(), next);
  b = Utility::GetCameraBounds();
  EXPECT_FLOAT_EQ(b.size.x, 5.625f);
  EXPECT_FLOAT_EQ(b.size.y, 10.0f);
}

TEST_F(UtilityTest, ColliderAroundTheCameraIsAClosedLoopFromTheTopLeft) {
  engine.system<eng::RenderSystem>()->setScreenSize(540, 960);
  auto* cam = makeCamera({0, 3, -10});
  eng::PhysicsMaterial2D bouncy{0.1f, 0.8f};
  Utility::AddColliderToCamera(true, bouncy);
  auto* edge = cam->gameObject().getComponent<eng::EdgeCollider2D>();
  ASSERT_NE(edge, nullptr);
  EXPECT_TRUE(edge->isTrigger);
  EXPECT_EQ(edge->material, bouncy);
  const std::vector<glm::vec2> loop{
      {-5.625f, 10}, {-5.625f, -10}, {5.625f, -10}, {5.625f, 10}, {-5.625f, 10}};
  EXPECT_EQ(edge->points, loop);
  engine.runTicks(2);
}

}  // namespace
