#include "game/wheel/BoomControl.h"

#include <glm/vec3.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/events/BoomEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/services/GameSound.h"

void BoomControl::start() {
  eng::engine().invoke(this, "ShowBoom", fuse);
}

void BoomControl::ShowBoom() {
  eng::GameObject* effect = Particle.get();
  if (effect) effect->setActive(true);
  Events::GameEvents::DispatchEvent(Events::BoomEvent());
  if (effect) {
    if (auto* burst = effect->getComponent<eng::ParticleSystem>()) burst->Play();
    if (auto* source = effect->getComponent<eng::AudioSource>()) {
      const GameSound* sound = GameSound::Instance.get();
      if (sound && !sound->canPlayOnShot) source->mute = true;
      // A one-shot, not the source's music track: the bang must not take over the music.
      source->playOneShot(source->clip());
    }
  }
  auto* render = eng::engine().system<eng::RenderSystem>();
  if (eng::Camera* camera = render ? render->mainCamera() : nullptr) {
    eng::tween::shakePosition(camera->transform(), 0.5f, glm::vec3(0.2f, 0.2f, 0.0f), 10, 90.0f,
                              false, true);
  }
  eng::engine().invoke(this, "Remove", 2.0f);
}

void BoomControl::Remove() {
  eng::engine().destroy(this);
}

void BoomControl::reflect(eng::TypeBuilder<BoomControl>& t) {
  t.field("Particle", &BoomControl::Particle)
      .field("fuse", &BoomControl::fuse)
      .op("ShowBoom", &BoomControl::ShowBoom)
      .op("Remove", &BoomControl::Remove);
}
