#pragma once

#include <filesystem>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

// A sound loaded from the assets, decoded once for effects; the music stream is opened from
// the same file the first time the clip plays as music. Clips are made and cached by the
// audio system. Without an audio device a clip still exists, with its name, and plays
// silently.
class AudioClip {
 public:
  AudioClip(std::string resourcePath, std::filesystem::path file);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The file's base name: "Bgm" for "Sound/Bgm".
  const std::string& name() const { return name_; }
  const std::string& resourcePath() const { return resourcePath_; }
  const std::filesystem::path& file() const { return file_; }
  // Seconds of sound; 0 while it is not decoded (no audio device).
  float length() const { return length_; }
  bool loaded() const { return chunk_ != nullptr; }

 private:
  friend class AudioSystem;
  // Decodes for the open device; false (and a warning) when the file cannot be read.
  bool decode(int frequency, int channels, int bytesPerSample);
  // Takes a chunk decoded elsewhere (on the thread that opened the device) for the device.
  void take(Mix_Chunk* chunk, int frequency, int channels, int bytesPerSample);
  _Mix_Music* music();  // opened on first use; null when it cannot be
  // Frees the mixer data; the audio system does it before it closes the device.
  void release();

  std::string resourcePath_;
  std::filesystem::path file_;
  std::string name_;
  float length_ = 0.0f;
  Mix_Chunk* chunk_ = nullptr;
  _Mix_Music* music_ = nullptr;
  bool musicFailed_ = false;
};

}  // namespace eng
