#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

// A player of sound on an object: its clip is the music track (there is one music track in
// the whole game, so the source that played last owns it) and it fires any number of
// one-shot effects over it. Disabling or destroying the source stops what it plays.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);

  // Resource path of the clip to take when the source wakes ("Sound/Bgm"); optional.
  std::string clipPath;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1.0f;  // 0 to 1; followed while playing
  bool mute = false;

  // Setting another clip stops the music this source plays.
  void setClip(std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Starts the clip from its beginning as the music track, looping if `loop`.
  void play();
  void stop();
  // Playing since play() and not stopped, and (with a device) not yet at the end of a clip
  // that does not loop, nor taken over by another source's music.
  bool isPlaying() const;

  // Plays `clip` once over the music and over other effects; no clip is silent.
  void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  // A one-shot without a source, at a point of the world.
  static void playClipAtPoint(const std::shared_ptr<AudioClip>& clip, const glm::vec3& position,
                              float volume = 1.0f);

  void awake() override;
  void onDisable() override;

  static void reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clipPath)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::volume)
        .field("mute", &AudioSource::mute);
  }

 private:
  std::shared_ptr<AudioClip> clip_;
  bool playing_ = false;
};

}  // namespace eng
