/*
 * Keeps one sound file as a decoded chunk for effects and, separately, a stream for music.
 * decode() passes its chunk to take(), which owns it from then on. release() frees both.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace eng {

AudioClip::AudioClip(std::string resourcePath, std::filesystem::path file)
    : resourcePath_(std::move(resourcePath)),
      file_(std::move(file)),
      name_(file_.stem().string()) {}

AudioClip::~AudioClip() {
  release();
}

bool AudioClip::decode(int frequency, int channels, int bytesPerSample) {
  if (chunk_) return true;
  Mix_Chunk* chunk = Mix_LoadWAV(file_.string().c_str());
  if (!chunk) {
    Log::warning("cannot read sound \"" + resourcePath_ + "\" (" + file_.string() +
                 "): " + Mix_GetError());
    return false;
  }
  take(chunk, frequency, channels, bytesPerSample);
  return true;
}

void AudioClip::take(Mix_Chunk* chunk, int frequency, int channels, int bytesPerSample) {
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = chunk;
  const double bytesPerSecond = static_cast<double>(frequency) * channels * bytesPerSample;
  // At 44100 Hz, 2 channels and 2 bytes per sample, 352800 bytes give 2 seconds; a zero rate gives
  // 0.
  length_ = bytesPerSecond > 0 ? static_cast<float>(chunk_->alen / bytesPerSecond) : 0.0f;
}

_Mix_Music* AudioClip::music() {
  // A failed open is remembered, so later plays neither retry the file nor warn again.
  if (!music_ && !musicFailed_) {
    music_ = Mix_LoadMUS(file_.string().c_str());
    if (!music_) {
      musicFailed_ = true;
      Log::warning("cannot stream sound \"" + resourcePath_ + "\" as music: " + Mix_GetError());
    }
  }
  return music_;
}

void AudioClip::release() {
  if (music_) Mix_FreeMusic(music_);
  if (chunk_) Mix_FreeChunk(chunk_);
  // Nulling lets the destructor release again after the audio system already has.
  music_ = nullptr;
  chunk_ = nullptr;
}

}  // namespace eng
