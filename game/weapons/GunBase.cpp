#include "game/weapons/GunBase.h"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <utility>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameInstance.h"
#include "game/services/GameSound.h"
#include "game/weapons/Bullet.h"

namespace {

glm::vec2 turned(glm::vec2 v, float degrees) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// An angle as a transform reads it back: in [0, 360).
float readBack(float degrees) {
  const float a = std::fmod(degrees, 360.0f);
  return a < 0.0f ? a + 360.0f : a;
}

GunBase::SoundObserver& soundObserver() {
  static GunBase::SoundObserver o;
  return o;
}

glm::vec3 worldOf(const eng::Ref<eng::GameObject>& point, const eng::Transform& fallback) {
  const eng::GameObject* o = point.get();
  return o ? o->transform().position() : fallback.position();
}

}  // namespace

glm::vec3 GunBase::LookTargetAngle(const eng::Transform& playerTrans,
                                   const glm::vec3& targetPos) const {
  const glm::vec3 from = playerTrans.position();
  const float dx = targetPos.x - from.x;
  const float dy = targetPos.y - from.y;
  const float z = std::atan2(dy, dx) * 180.0f / 3.1415927f - 90.0f;
  return {0.0f, 0.0f, z};
}

void GunBase::isShowLaser() {
  if (eng::GameObject* laser = Laser.get()) laser->setActive(ShowLaser);
}

void GunBase::ShowLaserLine() {
  if (eng::GameObject* laser = Laser.get()) laser->setActive(true);
}

void GunBase::DissMissLaser() {
  if (eng::GameObject* laser = Laser.get()) laser->setActive(false);
}

void GunBase::start() {
  isShowLaser();
}

void GunBase::update() {
  const GameInstance* state = GameInstance::instance.get();
  // Outside the double-gun level a gun never turns by itself.
  if (!state || !state->isDoubleGunGame) return;
  AimAtTarget();
}

void GunBase::AimAtTarget() {
  eng::Transform& own = transform();
  if (const eng::GameObject* target = Target.get()) {
    own.setRotation(LookTargetAngle(own, target->transform().position()).z);
    return;
  }
  const float rest = own.localPosition().x > 0.0f ? RightRestAngle : LeftRestAngle;
  // Eased on the angle as read back, not along the shorter arc: a gun at 350 turns the long
  // way round to 210.
  const float current = readBack(own.localRotation());
  own.setLocalRotation(current + (rest - current) * RestEasing);
}

Bullet& GunBase::FireBullet(float rudis, bool overrideRotation, std::int32_t bulletType,
                            const std::shared_ptr<Volley>& volley) {
  eng::Engine& engine = eng::engine();
  eng::Transform& own = transform();
  eng::GameObject* object =
      engine.instantiate(bulletPrefab, worldOf(bulletFireTransform, own), own.rotation());
  auto* body = object->getComponent<eng::Rigidbody2D>();
  auto* bullet = object->getComponent<Bullet>();
  if (!body || !bullet) {
    engine.destroy(object);
    throw eng::ContentError("bullet template \"" + bulletPrefab +
                            "\" needs a Rigidbody2D and a Bullet");
  }
  // The rifles start their bullets at one point: bullets of one layer pass through each
  // other, or a volley would burst apart and its last bullet report a miss on its own kin.
  // The default layer is everybody's, so a bullet template keeps a layer of its own.
  if (auto* physics = engine.system<eng::PhysicsWorld>(); physics && object->layer != 0) {
    physics->setLayerCollision(object->layer, object->layer, false);
  }
  if (overrideRotation) object->transform().setRotation(rudis);
  const glm::vec3 up = own.up();
  body->addForce(turned({up.x, up.y}, rudis) * fireForce, eng::ForceMode2D::Impulse);
  bullet->type = bulletType;
  Volley::Join(volley, *bullet);
  return *bullet;
}

void GunBase::MarkLastBullet(Bullet& last, const std::vector<Bullet*>& volley) {
  last.isLast = true;
  last.bullets.clear();
  last.bullets.reserve(volley.size());
  for (Bullet* b : volley) last.bullets.emplace_back(b);
}

void GunBase::PlayGunFire() {
  if (eng::ParticleSystem* fire = GunFire.get()) {
    // A flash still fading from the last shot starts over: every shot flashes.
    fire->Stop();
    fire->Play();
  }
}

void GunBase::Recoil(eng::GameObject* body, bool& doAnim) {
  if (!body || doAnim) return;
  doAnim = true;
  eng::Transform& t = body->transform();
  eng::Ref<GunBase> self(this);
  eng::Ref<eng::GameObject> kicked(body);
  bool* flag = &doAnim;
  // The kick runs on the world y, but a gun that turns while it kicks (the double guns aim every
  // frame) comes back to that y at another place on its arm: put the body back where it sat on
  // the gun, or each shot would carry it, and the muzzle with it, further off the gun.
  const glm::vec3 rest = t.localPosition();
  eng::tween::moveY(t, t.position().y - RecoilDrop, RecoilSeconds)
      .setEase(eng::Ease::OutBack)
      .setLoops(2, eng::LoopType::Yoyo)
      .onComplete([self, flag, kicked, rest] {
        // The flag lives in the gun; a gun gone since never hears back.
        if (!self) return;
        *flag = false;
        if (kicked) kicked->transform().setLocalPosition(rest);
      });
}

void GunBase::EjectShell(glm::vec2 impulse, const float* rotation) {
  eng::Engine& engine = eng::engine();
  eng::GameObject* shell =
      engine.instantiate(bulletShellPrefab, worldOf(bulletShellTransform, transform()), 0.0f);
  auto* body = shell->getComponent<eng::Rigidbody2D>();
  if (!body) {
    engine.destroy(shell);
    throw eng::ContentError("shell template \"" + bulletShellPrefab + "\" needs a Rigidbody2D");
  }
  if (rotation) shell->transform().setRotation(*rotation);
  body->addForce(impulse, eng::ForceMode2D::Impulse);
  body->setAngularVelocity(ShellSpin);
}

float GunBase::RandomShellLift() {
  return static_cast<float>(eng::engine().random().range(1, 5));
}

void GunBase::PlaySound(const std::string& name) {
  if (soundObserver()) soundObserver()(name);
  // Without a sound player the gun fires silently.
  if (GameSound* sound = GameSound::Instance.get()) sound->PlayOneShot(name);
}

GunBase::SoundObserver GunBase::SetSoundObserver(SoundObserver observer) {
  return std::exchange(soundObserver(), std::move(observer));
}

void GunBase::BeginVolley() {
  shot_ = std::make_shared<Volley>();
}

Bullet& GunBase::RifleBullet(float rudis, bool& doAnim) {
  Bullet& bullet = FireBullet(rudis, true, 1, shot_);
  PlayGunFire();
  Recoil(gun.get(), doAnim);
  EjectShell({-5.0f, rudis}, &rudis);
  return bullet;
}

eng::Routine GunBase::Burst(std::int32_t count, std::string sound, bool& doAnim) {
  // The record outlives every bullet of the burst: the first one may be gone before the last
  // one is fired, and the last one's miss check still sees its hit.
  const auto volley = std::make_shared<Volley>();
  volley->oneByOne = true;
  std::vector<eng::Ref<Bullet>> fired;
  for (std::int32_t i = 0; i < count; ++i) {
    PlaySound(sound);
    Bullet& bullet = FireBullet(0.0f, false, 0, volley);
    fired.emplace_back(&bullet);
    if (i == count - 1) {
      bullet.isLast = true;
      bullet.bullets = fired;
    }
    PlayGunFire();
    Recoil(gun.get(), doAnim);
    EjectShell({-5.0f, RandomShellLift()});
    co_await eng::WaitSeconds{0.1};
  }
}

void GunBase::reflect(eng::TypeBuilder<GunBase>& t) {
  t.field("bulletPrefab", &GunBase::bulletPrefab)
      .field("bulletFireTransform", &GunBase::bulletFireTransform)
      .field("GunFire", &GunBase::GunFire)
      .field("gun", &GunBase::gun)
      .field("bulletShellPrefab", &GunBase::bulletShellPrefab)
      .field("Laser", &GunBase::Laser)
      .field("bulletShellTransform", &GunBase::bulletShellTransform)
      .field("fireForce", &GunBase::fireForce)
      .field("GunSkin", &GunBase::GunSkin)
      .field("GunName", &GunBase::GunName)
      .field("Gundes", &GunBase::Gundes)
      .field("GunPath", &GunBase::GunPath)
      .field("ShowLaser", &GunBase::ShowLaser)
      .field("BullNum", &GunBase::BullNum)
      .field("Target", &GunBase::Target)
      .op("Shoot", &GunBase::Shoot)
      .op("StopShoot", &GunBase::StopShoot)
      .op("isShowLaser", &GunBase::isShowLaser)
      .op("ShowLaserLine", &GunBase::ShowLaserLine)
      .op("DissMissLaser", &GunBase::DissMissLaser);
}
