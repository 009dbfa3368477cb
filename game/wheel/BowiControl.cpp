#include "game/wheel/BowiControl.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/LevelHud.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/HitTargetEvent.h"
#include "game/services/GameSound.h"

void BowiControl::awake() {
  transform().setPosition(location);
  eng::Engine& engine = eng::engine();
  if (eng::GameObject* canvas = engine.find("UICanvas(Clone)")) {
    levelUI = canvas->getComponentInChildren<LevelHud>();
  }
  // Our engine keeps a copy's template name, so the HUD the rules made is "UICanvas".
  if (!levelUI) levelUI = engine.findObjectOfType<LevelHud>();
  if (!sprite) sprite = gameObject().getComponent<eng::SpriteRenderer>();
}

void BowiControl::start() {
  rigidbody2D = gameObject().getComponent<eng::Rigidbody2D>();
  if (eng::Rigidbody2D* body = rigidbody2D.get()) body->setAngularVelocity(300.0f);
  MoveToPosition();
}

void BowiControl::MoveToPosition() {
  const eng::Ref<BowiControl> self(this);
  eng::tween::move(transform(), {0.0f, kTop, 0.0f}, 1.0f).onComplete([self] {
    BowiControl* bowi = self.get();
    if (!bowi) return;
    bowi->startDown = true;
    if (LevelHud* ui = bowi->levelUI.get()) ui->StartTime();
  });
}

void BowiControl::update() {
  if (!startDown) return;
  transform().translate({0.0f, -downSpeed * eng::time().deltaTime, 0.0f});
}

void BowiControl::onCollisionEnter(const eng::Collision& collision) {
  eng::GameObject* other = collision.gameObject;
  if (!startDown || !other || !other->compareTag("Bullet")) return;
  Events::GameEvents::DispatchEvent(Events::HitTargetEvent(2, 1));
  const glm::vec3 p = transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
  transform().setPosition(p.y >= kTop ? glm::vec3(0.0f, kTop, 0.0f) : p);
  eng::Engine& engine = eng::engine();
  if (!sparkPrefab.empty()) {
    eng::GameObject* spark =
        engine.instantiate(sparkPrefab, {collision.point.x, collision.point.y, 0.0f}, 0.0f);
    const auto* effect = spark->getComponentInChildren<eng::ParticleSystem>();
    engine.destroy(spark, effect ? effect->duration : 0.0f);
  }
  if (eng::SpriteRenderer* picture = sprite.get()) {
    const eng::Ref<eng::SpriteRenderer> pictureRef(picture);
    eng::tween::kill(picture);
    eng::tween::fade(*picture, 0.8f, 0.1f)
        .setLoops(2, eng::LoopType::Yoyo)
        .onComplete([pictureRef] {
          if (eng::SpriteRenderer* s = pictureRef.get()) s->color.a = 1.0f;
        });
  }
}

void BowiControl::StopDown() {
  if (GameSound* sound = GameSound::Instance.get()) sound->PlayOneShot("Sound/BowiExpole");
  if (eng::SpriteRenderer* picture = gameObject().getComponent<eng::SpriteRenderer>()) {
    picture->sprite.clear();
  }
  startDown = false;
  if (eng::Rigidbody2D* body = rigidbody2D.get()) body->setAngularVelocity(0.0f);
  transform().setRotation(0.0f);
  float lasts = 0.0f;
  if (eng::ParticleSystem* burst = system.get()) {
    burst->gameObject().setActive(true);
    burst->Play();
    lasts = burst->duration;
  }
  eng::engine().destroy(&gameObject(), lasts);
}

void BowiControl::onBecameVisible() {
  isVisable = true;
}

void BowiControl::onBecameInvisible() {
  if (!isVisable || gameObject().isDestroyQueued()) return;
  eng::engine().destroy(&gameObject());
}

void BowiControl::onDestroy() {
  Events::GameEvents::DispatchEvent(Events::BottleBreakEvent(true));
}

void BowiControl::reflect(eng::TypeBuilder<BowiControl>& t) {
  t.field("location", &BowiControl::location)
      .field("downSpeed", &BowiControl::downSpeed)
      .field("startDown", &BowiControl::startDown)
      .field("rigidbody2D", &BowiControl::rigidbody2D)
      .field("system", &BowiControl::system)
      .field("sprite", &BowiControl::sprite)
      .field("sparkPrefab", &BowiControl::sparkPrefab)
      .field("isVisable", &BowiControl::isVisable)
      .op("MoveToPosition", &BowiControl::MoveToPosition)
      .op("StopDown", &BowiControl::StopDown);
}
