/*
 * Turns calls on a source into requests to the engine's audio system, which holds the music track
 * and the effect channels. The source itself keeps its clip, its settings and a playing flag.
 * Without an engine or audio system the requests are dropped, but the flag still changes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace eng {

namespace {

AudioSystem* audio() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<AudioSystem>() : nullptr;
}

}  // namespace

// playing_ is left out, so a copy starts as not playing even when the original plays.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clipPath(other.clipPath),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      volume(other.volume),
      mute(other.mute),
      clip_(other.clip_) {}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves its music running.
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
}

void AudioSource::play() {
  if (!clip_) {
    stop();
    return;
  }
  playing_ = true;
  if (AudioSystem* a = audio()) a->playMusic(*this, *clip_, loop);
}

void AudioSource::stop() {
  playing_ = false;
  if (AudioSystem* a = audio()) a->stopMusic(*this);
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  const AudioSystem* a = audio();
  // With no device there is no end of the clip to detect, so this stays true until stop().
  return !a || !a->available() || a->musicPlaying(*this);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) return;
  if (AudioSystem* a = audio()) a->playEffect(this, *clip, volumeScale);
}

void AudioSource::playClipAtPoint(const std::shared_ptr<AudioClip>& clip, const glm::vec3& position,
                                  float volume) {
  if (!clip) return;
  if (AudioSystem* a = audio()) a->playClipAtPoint(*clip, position, volume);
}

void AudioSource::awake() {
  // A clip set beforehand wins over clipPath.
  if (!clip_ && !clipPath.empty()) {
    if (AudioSystem* a = audio()) clip_ = a->clip(clipPath);
  }
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  stop();
  if (AudioSystem* a = audio()) a->stopEffects(*this);
}

}  // namespace eng
