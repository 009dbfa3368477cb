#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string_view>
#include <utility>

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

// What opening the device found; made on whichever thread opened it.
struct AudioSystem::Device {
  bool sdlAudio = false;  // SDL's audio subsystem is up (and must be quit by us)
  bool open = false;
  std::string error;  // why there is no device
  int frequency = 0;
  int channels = 0;
  int bytesPerSample = 0;
};

// Shared by the opening thread and the audio system; everything but `done` under `mutex`.
struct AudioSystem::Opening {
  struct Decoded {
    std::string resourcePath;
    Mix_Chunk* chunk = nullptr;  // null: `error` says why
    std::string error;
  };
  std::mutex mutex;
  // Clips asked for while the device opens: resource path and file, decoded by the thread.
  std::vector<std::pair<std::string, std::string>> asked;
  std::vector<Decoded> decoded;
  Device device;
  // Set once the thread takes nothing more: clips asked for later are decoded by the system.
  std::atomic<bool> done{false};
};

AudioSystem::Device AudioSystem::openDevice(const AudioSettings& settings) {
  Device d;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    d.error = SDL_GetError();
    return d;
  }
  initDecodersOnce();
  if (Mix_OpenAudio(settings.frequency, MIX_DEFAULT_FORMAT, settings.channels,
                    settings.chunkSize) != 0) {
    d.error = Mix_GetError();
    // Shutting SDL's audio down after a failed open can wait up to a tenth of a second (ALSA
    // with no sound card), which is why a window opens its device on a thread.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return d;
  }
  d.sdlAudio = true;
  d.open = true;
  Uint16 format = 0;
  Mix_QuerySpec(&d.frequency, &format, &d.channels);
  d.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  return d;
}

void AudioSystem::runOpening(Opening& opening, AudioSettings settings) {
  const Device device = openDevice(settings);
  std::unique_lock lock(opening.mutex);
  opening.device = device;
  // Decoding is the slow part of asking for a clip: it is done here, in batches, with the
  // lock free, so the game asks for more meanwhile.
  while (device.open && !opening.asked.empty()) {
    std::vector<std::pair<std::string, std::string>> batch;
    batch.swap(opening.asked);
    lock.unlock();
    std::vector<Opening::Decoded> done;
    for (const auto& [path, file] : batch) {
      Opening::Decoded d{path, Mix_LoadWAV(file.c_str()), {}};
      if (!d.chunk) d.error = Mix_GetError();
      done.push_back(std::move(d));
    }
    lock.lock();
    for (auto& d : done) opening.decoded.push_back(std::move(d));
  }
  opening.done.store(true, std::memory_order_release);
  lock.unlock();
  // SDL frees what it keeps per thread (its error text) only for threads it started itself.
  SDL_TLSCleanup();
}

AudioSystem::AudioSystem(Resources& resources, AudioSettings settings)
    : resources_(resources), settings_(settings) {
  if (!settings_.enabled) {
    Log::info("audio: off; sounds are silent");
    return;
  }
  if (!settings_.openOnThread) useDevice(openDevice(settings_));
}

void AudioSystem::startOpening() {
  if (!settings_.enabled || !settings_.openOnThread || opening_ || open_ || sdlAudio_) return;
  opening_ = std::make_unique<Opening>();
  openingThread_ = std::thread(runOpening, std::ref(*opening_), settings_);
}

void AudioSystem::useDevice(const Device& device) {
  sdlAudio_ = device.sdlAudio;
  if (!device.open) {
    Log::warning("audio: no audio device (" + device.error + "); sounds are silent");
    return;
  }
  frequency_ = device.frequency;
  outputChannels_ = device.channels;
  bytesPerSample_ = device.bytesPerSample;
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
  open_ = true;
}

void AudioSystem::finishOpening(bool wait) {
  if (!opening_) return;
  if (!wait && !opening_->done.load(std::memory_order_acquire)) return;
  openingThread_.join();
  std::unique_ptr<Opening> opening = std::move(opening_);
  useDevice(opening->device);
  for (Opening::Decoded& d : opening->decoded) {
    auto it = clips_.find(d.resourcePath);
    if (!d.chunk) {
      Log::warning("cannot read sound \"" + d.resourcePath + "\": " + d.error);
    } else if (it != clips_.end() && it->second && !it->second->loaded()) {
      it->second->take(d.chunk, frequency_, outputChannels_, bytesPerSample_);
      d.chunk = nullptr;
    }
    if (d.chunk) Mix_FreeChunk(d.chunk);
  }
  if (!open_) return;
  // Asked for after the thread had finished its work.
  for (auto& [path, clip] : clips_) {
    if (clip && !clip->loaded()) clip->decode(frequency_, outputChannels_, bytesPerSample_);
  }
  if (!musicOwner_.isNull() && !waitingMusic_.empty()) {
    const auto* owner = dynamic_cast<const AudioSource*>(Object::find(musicOwner_));
    auto it = clips_.find(waitingMusic_);
    if (owner && it != clips_.end() && it->second) {
      playMusic(*owner, *it->second, waitingMusicLoops_);
    }
  }
  waitingMusic_.clear();
}

AudioSystem::~AudioSystem() {
  // A device still opening is waited for, so that nothing it made outlives us.
  finishOpening(true);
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
    if (open_) {
      if (!made->decode(frequency_, outputChannels_, bytesPerSample_)) made.reset();
    } else if (opening_) {
      std::lock_guard lock(opening_->mutex);
      // Once the thread is done, finishOpening() decodes what is left.
      if (!opening_->done.load(std::memory_order_relaxed)) {
        opening_->asked.emplace_back(std::string(resourcePath), file->string());
      }
    }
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
  if (!open_) {
    if (opening_) {
      waitingMusic_ = clip.resourcePath();
      waitingMusicLoops_ = loop;
    }
    return;
  }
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
  waitingMusic_.clear();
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
