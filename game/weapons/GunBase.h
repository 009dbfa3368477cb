#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace eng {
class ParticleSystem;
class Transform;
}  // namespace eng
class Bullet;
class GameRule;
class Volley;

// What every gun the player fires has in common: its templates and points, the flash, the
// body that kicks back, the laser sight, what the gun offer shows of it, and, in the
// double-gun level, the target it turns toward. A concrete gun decides what one Shoot fires
// and builds it from the steps below, so that all guns fire, flash, kick and eject alike.
class GunBase : public eng::Component {
 public:
  // Resource path of one bullet's template (a body with a Bullet).
  std::string bulletPrefab;
  // Muzzle point: bullets start at its world position.
  eng::Ref<eng::GameObject> bulletFireTransform;
  eng::Ref<eng::ParticleSystem> GunFire;
  // The visible body that kicks back.
  eng::Ref<eng::GameObject> gun;
  // Resource path of one ejected shell's template (a body).
  std::string bulletShellPrefab;
  eng::Ref<eng::GameObject> Laser;
  // Ejection point of the shells.
  eng::Ref<eng::GameObject> bulletShellTransform;
  float fireForce = 50.0f;
  // Picture, title and description in the gun offer.
  std::string GunSkin;
  std::string GunName;
  std::string Gundes;
  // This gun's own template, so the gun can be made again later.
  std::string GunPath;
  bool ShowLaser = false;
  // Bullets the gun grants when taken as a special gun.
  std::int32_t BullNum = 20;
  // The double-gun target; empty outside that level.
  eng::Ref<eng::GameObject> Target;
  // The rules of the level the gun is fired in, handed over by the player controller that
  // made it; empty for a gun on its own. Only a gun that counts its own shots reads it.
  eng::Ref<GameRule> rules;

  virtual void Shoot() = 0;
  virtual void StopShoot() = 0;

  // Euler angles (0, 0, z) that turn the transform's up axis toward `targetPos`, whatever the
  // transform's rotation is now.
  glm::vec3 LookTargetAngle(const eng::Transform& playerTrans, const glm::vec3& targetPos) const;
  void isShowLaser();
  void ShowLaserLine();
  void DissMissLaser();

  void start() override;
  void update() override;

  // Tests watch which sounds the guns ask for; returns the previous observer.
  using SoundObserver = std::function<void(const std::string&)>;
  static SoundObserver SetSoundObserver(SoundObserver observer);

  static void reflect(eng::TypeBuilder<GunBase>& t);

 protected:
  // Name of the timed routines of the burst guns and the Gatling gun.
  static inline const char* const ShootingRoutine = "Shooting";

  // Rest angles of the double guns when they have nothing to aim at.
  static constexpr float RightRestAngle = 150.0f;
  static constexpr float LeftRestAngle = 210.0f;
  // Share of the remaining angle covered per frame while easing back to rest.
  static constexpr float RestEasing = 0.1f;
  static constexpr float RecoilDrop = 0.3f;
  static constexpr float RecoilSeconds = 0.05f;
  static constexpr float ShellSpin = 300.0f;

  // One bullet at the muzzle with the gun's world rotation (or, with `overrideRotation`, a
  // plain turn of `rudis` degrees) and the impulse along the gun's up axis turned by `rudis`,
  // as the next bullet of `volley`. Throws eng::ContentError when the template has no body or
  // no Bullet.
  Bullet& FireBullet(float rudis, bool overrideRotation, std::int32_t bulletType,
                     const std::shared_ptr<Volley>& volley);
  // Makes `last` the shot's last bullet, listing the whole volley in firing order.
  static void MarkLastBullet(Bullet& last, const std::vector<Bullet*>& volley);
  void PlayGunFire();
  // Kicks `body` down and back. `doAnim` is the concrete gun's own flag: while one kick runs
  // the next shot fires without another.
  void Recoil(eng::GameObject* body, bool& doAnim);
  // One shell from the ejection point, with no rotation unless `rotation` is given.
  void EjectShell(glm::vec2 impulse, const float* rotation = nullptr);
  // A whole number from 1 to 4, the usual upward kick of a shell.
  static float RandomShellLift();
  static void PlaySound(const std::string& name);

  // Starts the record of the shot that the next bullets of CreateBullet belong to.
  void BeginVolley();
  // One rifle bullet of the current shot (Win94, Kar98, AWM): turned to `rudis`, of type 1,
  // with its own flash, the kick on `gun` and a shell turned like it.
  Bullet& RifleBullet(float rudis, bool& doAnim);
  // The burst of the M16 and the Thomson gun: `count` bullets 0.1 s apart, each with its
  // sound, flash, kick and shell, the last listing the burst's own bullets.
  eng::Routine Burst(std::int32_t count, std::string sound, bool& doAnim);

  // The record of the shot being fired by the guns that fire a whole volley in one call.
  std::shared_ptr<Volley> shot_;

 private:
  void AimAtTarget();
};
