#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"

// Drives the "WheelTest" scene, a bench for rendering, physics and tweens together: turns the
// wheel and its inner wheel through their transforms and fires a bullet at the wheel on a
// fixed beat, with muzzle flash and recoil.
class WheelTestDriver : public eng::Component {
 public:
  eng::Ref<eng::GameObject> wheel;
  eng::Ref<eng::GameObject> innerWheel;
  float wheelSpeed = 40.0f;  // degrees per second, counter-clockwise
  float innerSpeed = -70.0f;
  eng::Ref<eng::GameObject> gun;
  eng::Ref<eng::GameObject> muzzle;
  eng::Ref<eng::ParticleSystem> muzzleFlash;
  std::string bulletPrefab = "Prefab/Test/Bullet";
  float firstShot = 0.4f;
  float fireInterval = 0.5f;
  float impulse = 2.0f;
  // A missed bullet is removed after this long.
  float bulletLife = 2.0f;

  void start() override;
  void update() override;
  void Fire();

  static void reflect(eng::TypeBuilder<WheelTestDriver>& t);

 private:
  bool recoiling_ = false;
};

// A target of the "WheelTest" scene: a bullet that touches it is used up; a breakable one goes
// with it in a burst of shards, and the disc itself throws sparks and flashes the light.
class WheelTestTarget : public eng::Component {
 public:
  bool breaks = true;
  std::string effectPrefab = "Prefab/Test/BottleBurst";

  void onCollisionEnter(const eng::Collision& collision) override;

  static void reflect(eng::TypeBuilder<WheelTestTarget>& t);
};
