#include "game/wheel/WheelTestDriver.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/tween/Tweens.h"

namespace tween = eng::tween;

void WheelTestDriver::start() {
  eng::engine().invokeRepeating(this, "Fire", firstShot, fireInterval);
}

void WheelTestDriver::update() {
  const float dt = eng::time().deltaTime;
  if (wheel) wheel->transform().rotate(wheelSpeed * dt);
  if (innerWheel) innerWheel->transform().rotate(innerSpeed * dt);
}

void WheelTestDriver::Fire() {
  if (!muzzle) return;
  eng::Transform& m = muzzle->transform();
  eng::GameObject* bullet =
      eng::engine().instantiate(bulletPrefab, m.position() * glm::vec3(1, 1, 0), m.rotation());
  if (auto* body = bullet->getComponent<eng::Rigidbody2D>()) {
    const glm::vec3 up = m.up();
    body->addForce(glm::vec2(up.x, up.y) * impulse, eng::ForceMode2D::Impulse);
  }
  eng::engine().destroy(bullet, bulletLife);
  if (muzzleFlash) muzzleFlash->Play();
  if (gun && !recoiling_) {
    recoiling_ = true;
    eng::Transform& g = gun->transform();
    tween::moveY(g, g.position().y - 0.3f, 0.05f)
        .setEase(eng::Ease::OutBack)
        .setLoops(2, eng::LoopType::Yoyo)
        .onComplete([this] { recoiling_ = false; });
  }
}

void WheelTestDriver::reflect(eng::TypeBuilder<WheelTestDriver>& t) {
  t.field("wheel", &WheelTestDriver::wheel)
      .field("innerWheel", &WheelTestDriver::innerWheel)
      .field("wheelSpeed", &WheelTestDriver::wheelSpeed)
      .field("innerSpeed", &WheelTestDriver::innerSpeed)
      .field("gun", &WheelTestDriver::gun)
      .field("muzzle", &WheelTestDriver::muzzle)
      .field("muzzleFlash", &WheelTestDriver::muzzleFlash)
      .field("bulletPrefab", &WheelTestDriver::bulletPrefab)
      .field("firstShot", &WheelTestDriver::firstShot)
      .field("fireInterval", &WheelTestDriver::fireInterval)
      .field("impulse", &WheelTestDriver::impulse)
      .field("bulletLife", &WheelTestDriver::bulletLife)
      .op("Fire", &WheelTestDriver::Fire);
}

void WheelTestTarget::onCollisionEnter(const eng::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag("Bullet")) return;
  eng::Engine& e = eng::engine();
  collision.gameObject->tag = "Untagged";  // one bullet, one hit
  e.destroy(collision.gameObject);
  const glm::vec3 at = breaks ? transform().position() : glm::vec3(collision.point, 0.0f);
  if (!effectPrefab.empty()) e.instantiate(effectPrefab, at * glm::vec3(1, 1, 0), 0.0f);
  if (breaks) {
    e.destroy(&gameObject());
    return;
  }
  if (auto* light = e.findObjectOfType<eng::Light2D>()) {
    const eng::Color grey{60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1.0f};
    tween::color(*light, grey, 0.1f).setLoops(2, eng::LoopType::Yoyo).onComplete([light] {
      tween::color(*light, eng::Color::black(), 0.1f);
    });
  }
}

void WheelTestTarget::reflect(eng::TypeBuilder<WheelTestTarget>& t) {
  t.field("breaks", &WheelTestTarget::breaks).field("effectPrefab", &WheelTestTarget::effectPrefab);
}
