#include "game/services/GameSound.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

void GameSound::awake() {
  GameSound* live = Instance.get();
  if (live && live != this && !live->gameObject().isDestroyQueued()) {
    eng::engine().destroy(&gameObject());
    return;
  }
  Instance = this;
  audioSource = gameObject().getComponent<eng::AudioSource>();
  canPlayBackGround = switches.musicToggle;
  canPlayOnShot = switches.soundToggle;
}

void GameSound::PlayOneShot(const std::string& name) {
  if (!switches.effects) return;
  // Without the game state (a scene opened on its own) the player's toggle is not consulted.
  if (toggleHolder && !canPlayOnShot) return;
  std::shared_ptr<eng::AudioClip> clip = LoadAudioClip(name);
  if (eng::AudioSource* source = audioSource.get()) source->playOneShot(clip);
}

void GameSound::PlayBacksound(const std::string& name, bool canPlay) {
  if (!switches.music) return;
  eng::AudioSource* source = audioSource.get();
  if (!source) return;
  // A clip is named after its file, so "Sound/Bgm" contains the name of the clip loaded from
  // it: asking again for the current track must not restart it.
  const std::shared_ptr<eng::AudioClip>& current = source->clip();
  if (current && !current->name().empty() && name.find(current->name()) != std::string::npos) {
    if (canPlay) return;
    StopBackGround();
    return;
  }
  if (canPlay && toggleHolder && canPlayBackGround) {
    source->loop = true;
    source->setClip(LoadAudioClip(name));
    source->play();
    return;
  }
  StopBackGround();
}

void GameSound::StopBackGround() {
  if (eng::AudioSource* source = audioSource.get()) {
    source->stop();
    source->setClip(nullptr);
  }
}

void GameSound::PlayAtPoint(const std::string& name, const glm::vec3& position) {
  PlayAtPoint(LoadAudioClip(name), position);
}

void GameSound::PlayAtPoint(const std::shared_ptr<eng::AudioClip>& clip,
                            const glm::vec3& position) {
  if (switches.effects) eng::AudioSource::playClipAtPoint(clip, position);
}

std::shared_ptr<eng::AudioClip> GameSound::LoadAudioClip(const std::string& path) {
  if (std::shared_ptr<eng::AudioClip> cached = Get(path)) return cached;
  std::shared_ptr<eng::AudioClip> clip;
  if (eng::AudioSystem* audio = eng::engine().system<eng::AudioSystem>()) clip = audio->clip(path);
  Add(path, clip);
  return clip;
}

void GameSound::Add(const std::string& key, const std::shared_ptr<eng::AudioClip>& value) {
  if (value && !sounds.contains(key)) sounds.emplace(key, value);
}

std::shared_ptr<eng::AudioClip> GameSound::Get(const std::string& key) const {
  auto it = sounds.find(key);
  return it == sounds.end() ? nullptr : it->second;
}

void GameSound::reflect(eng::TypeBuilder<GameSound>& t) {
  t.field("audioSource", &GameSound::audioSource)
      .field("canPlayOnShot", &GameSound::canPlayOnShot)
      .field("canPlayBackGround", &GameSound::canPlayBackGround)
      .op("StopBackGround", &GameSound::StopBackGround);
}
