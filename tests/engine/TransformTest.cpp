#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "TestComponents.h"

using namespace enginetest;

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test, public EngineFixture {};

TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
  auto* parent = engine.createObject("parent");
  auto* child = engine.createObject("child", &parent->transform());
  parent->transform().setLocalPosition({10, 0, 0});
  parent->transform().setLocalRotation(90);
  parent->transform().setLocalScale({2, 2, 1});
  child->transform().setLocalPosition({1, 0, 0});
  child->transform().setLocalRotation(45);

  expectNear(child->transform().position(), {10, 2, 0});
  EXPECT_NEAR(child->transform().rotation(), 135, 1e-4);
  expectNear(child->transform().lossyScale(), {2, 2, 1});
  expectNear(child->transform().up(), {-std::sqrt(0.5f), -std::sqrt(0.5f), 0});

  child->transform().setPosition({10, 4, 0});
  expectNear(child->transform().localPosition(), {2, 0, 0});
  child->transform().setRotation(0);
  EXPECT_NEAR(child->transform().localRotation(), -90, 1e-4);

  const glm::vec3 world{3, -7, 0};
  expectNear(child->transform().transformPoint(child->transform().inverseTransformPoint(world)),
             world);
}

TEST_F(TransformTest, SetParentKeepsOrDropsTheWorldPose) {
  auto* a = engine.createObject("a");
  a->transform().setLocalPosition({5, 5, 0});
  a->transform().setLocalRotation(30);
  auto* kept = engine.createObject("kept");
  kept->transform().setLocalPosition({1, 2, 0});
  auto* moved = engine.createObject("moved");
  moved->transform().setLocalPosition({1, 2, 0});

  kept->transform().setParent(&a->transform(), true);
  moved->transform().setParent(&a->transform(), false);

  expectNear(kept->transform().position(), {1, 2, 0});
  EXPECT_NEAR(kept->transform().rotation(), 0, 1e-4);
  expectNear(moved->transform().localPosition(), {1, 2, 0});
  EXPECT_NE(moved->transform().position(), glm::vec3(1, 2, 0));
  ASSERT_EQ(a->transform().childCount(), 2);
  EXPECT_EQ(a->transform().child(0), &kept->transform());
  EXPECT_EQ(a->transform().child(1), &moved->transform());

  // A cycle is refused.
  a->transform().setParent(&kept->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);

  kept->transform().setParent(nullptr, true);
  expectNear(kept->transform().position(), {1, 2, 0});
  EXPECT_EQ(a->transform().childCount(), 1);
}

TEST_F(TransformTest, FindsDescendantsByPathAndComponentsUpAndDown) {
  auto* root = engine.createObject("root");
  auto* gun = engine.createObject("Gun", &root->transform());
  auto* muzzle = engine.createObject("Muzzle", &gun->transform());
  auto* stats = muzzle->addComponent<Stats>();
  auto* rec = root->addComponent<Recorder>();

  EXPECT_EQ(root->transform().find("Gun/Muzzle"), &muzzle->transform());
  EXPECT_EQ(root->transform().find("Gun/Nothing"), nullptr);
  EXPECT_EQ(muzzle->transform().pathFrom(root->transform()), "Gun/Muzzle");
  EXPECT_EQ(root->getComponentInChildren<Stats>(), stats);
  EXPECT_EQ(muzzle->getComponentInParent<Recorder>(), rec);
  EXPECT_EQ(root->getComponent<Stats>(), nullptr);

  gun->setActive(false);
  EXPECT_EQ(root->getComponentInChildren<Stats>(), nullptr);
  EXPECT_EQ(root->getComponentInChildren<Stats>(true), stats);
  EXPECT_FALSE(muzzle->activeInHierarchy());
  EXPECT_TRUE(muzzle->activeSelf());
}

}  // namespace
