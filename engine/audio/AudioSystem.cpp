#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {

namespace {

constexpr int kFirstChannels = 16;
// Enough for every shot of a Gatling burst with breaking bottles over it.
constexpr int kMostChannels = 256;

// SDL_mixer wants its decoders set up once per process.
void initDecodersOnce() {
  static const bool done = [] {
    Mix_Init(MIX_INIT_OGG);
    return true;
  }();
  (void)done;
}

}  // namespace

AudioSystem::AudioSystem(Resources& resources, AudioSettings settings)
    : resources_(resources), settings_(settings) {
  if (!settings_.enabled) {
    Log::info("audio: off; sounds are silent");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::warning(std::string("audio: no audio device (") + SDL_GetError() + "); sounds are silent");
    return;
  }
  sdlAudio_ = true;
  initDecodersOnce();
  if (Mix_OpenAudio(settings_.frequency, MIX_DEFAULT_FORMAT, settings_.channels,
                    settings_.chunkSize) != 0) {
    Log::warning(std::string("audio: no audio device (") + Mix_GetError() + "); sounds are silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
    return;
  }
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &outputChannels_);
  bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
  open_ = true;
}

AudioSystem::~AudioSystem() {
  if (open_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
  }
  // Clips may outlive us in someone's hands; their mixer data may not outlive the device.
  for (auto& [path, clip] : clips_) {
    if (clip) clip->release();
  }
  const char* driver = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
  if (leaveOpen_ && driver && std::string_view(driver) == "dummy") return;
  if (open_) Mix_CloseAudio();
  if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> AudioSystem::clip(std::string_view resourcePath) {
  auto it = clips_.find(resourcePath);
  if (it != clips_.end()) return it->second;
  std::shared_ptr<AudioClip> made;
  if (auto file = resources_.find(resourcePath, {".wav", ".ogg"})) {
    resources_.noteLoad("sound", resourcePath);
    made = std::make_shared<AudioClip>(std::string(resourcePath), *file);
    if (open_ && !made->decode(frequency_, outputChannels_, bytesPerSample_)) made.reset();
  } else {
    Log::warning("no sound \"" + std::string(resourcePath) + "\"");
  }
  // A miss is kept too, so a sound that is not there is reported once, not on every shot.
  clips_.emplace(std::string(resourcePath), made);
  return made;
}

float AudioSystem::sourceVolume(ObjectId owner) const {
  if (owner.isNull()) return 1.0f;
  const auto* source = static_cast<const AudioSource*>(Object::find(owner));
  if (!source) return 1.0f;
  return source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f);
}

int AudioSystem::mixVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

void AudioSystem::playMusic(const AudioSource& owner, AudioClip& clip, bool loop) {
  musicOwner_ = owner.id();
  if (!open_) return;
  _Mix_Music* music = clip.music();
  if (!music) {
    Mix_HaltMusic();
    return;
  }
  Mix_VolumeMusic(mixVolume(sourceVolume(owner.id())));
  if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
    Log::warning("cannot play \"" + clip.resourcePath() + "\" as music: " + Mix_GetError());
    return;
  }
  if (paused_ || gamePaused_) Mix_PauseMusic();
}

void AudioSystem::stopMusic(const AudioSource& owner) {
  if (musicOwner_ != owner.id()) return;
  musicOwner_ = {};
  if (open_) Mix_HaltMusic();
}

bool AudioSystem::musicPlaying(const AudioSource& owner) const {
  return musicOwner_ == owner.id() && open_ && Mix_PlayingMusic() != 0;
}

bool AudioSystem::playEffect(const AudioSource* owner, AudioClip& clip, float volumeScale) {
  if (!open_ || !clip.loaded()) return false;
  int channel = Mix_PlayChannel(-1, clip.chunk_, 0);
  if (channel < 0 && static_cast<int>(channels_.size()) < kMostChannels) {
    const int more = std::min(kMostChannels, static_cast<int>(channels_.size()) * 2);
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(more)));
    channel = Mix_PlayChannel(-1, clip.chunk_, 0);
  }
  if (channel < 0) return false;  // every channel busy: this effect is dropped
  if (static_cast<std::size_t>(channel) >= channels_.size()) {
    channels_.resize(static_cast<std::size_t>(channel) + 1);
  }
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  c.owner = owner ? owner->id() : ObjectId{};
  c.scale = std::max(0.0f, volumeScale);
  c.busy = true;
  Mix_Volume(channel, mixVolume(c.scale * sourceVolume(c.owner)));
  if (paused_) Mix_Pause(channel);
  return true;
}

void AudioSystem::stopEffects(const AudioSource& owner) {
  if (!open_) return;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].busy && channels_[i].owner == owner.id()) {
      Mix_HaltChannel(static_cast<int>(i));
      channels_[i].busy = false;
    }
  }
}

void AudioSystem::stopAllEffects() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Channel& c : channels_) c.busy = false;
}

void AudioSystem::playClipAtPoint(AudioClip& clip, const glm::vec3&, float volume) {
  playEffect(nullptr, clip, volume);
}

void AudioSystem::setPaused(bool paused) {
  if (paused == paused_) return;
  const bool was = paused_ || gamePaused_;
  paused_ = paused;
  applyPause(was);
}

void AudioSystem::pausedChanged(bool paused) {
  if (paused == gamePaused_) return;
  const bool was = paused_ || gamePaused_;
  gamePaused_ = paused;
  applyPause(was);
}

void AudioSystem::applyPause(bool was) {
  const bool now = paused_ || gamePaused_;
  if (!open_ || now == was) return;
  if (now) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

int AudioSystem::effectsPlaying() const {
  return open_ ? Mix_Playing(-1) : 0;
}

void AudioSystem::step(Phase phase) {
  if (phase != Phase::Late || !open_) return;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (!c.busy) continue;
    if (!Mix_Playing(static_cast<int>(i))) {
      c.busy = false;
      continue;
    }
    if (!c.owner.isNull())
      Mix_Volume(static_cast<int>(i), mixVolume(c.scale * sourceVolume(c.owner)));
  }
  if (!musicOwner_.isNull()) Mix_VolumeMusic(mixVolume(sourceVolume(musicOwner_)));
}

}  // namespace eng
