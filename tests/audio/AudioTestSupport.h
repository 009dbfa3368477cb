#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"

namespace audiotest {

// A mono 16-bit PCM WAV of a sine, so that the tests need no generated content.
inline void writeSineWav(const std::filesystem::path& file, double seconds, int rate = 22050,
                         double hz = 440.0) {
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t dataBytes = frames * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
  };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double s = 0.5 * std::sin(2.0 * M_PI * hz * i / rate);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767)));
  }
}

// Counts what the mixer hands to the device, from SDL's audio thread.
struct MixCounter {
  static std::atomic<long long>& nonZero() {
    static std::atomic<long long> n{0};
    return n;
  }
  static std::atomic<long long>& frames() {
    static std::atomic<long long> n{0};
    return n;
  }
  static void callback(void*, Uint8* stream, int len) {
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    const int count = len / 2;
    long long n = 0;
    for (int i = 0; i < count; ++i) n += samples[i] != 0;
    nonZero() += n;
    frames() += count / 2;  // stereo
  }
  MixCounter() {
    reset();
    Mix_SetPostMix(&MixCounter::callback, nullptr);
  }
  ~MixCounter() { Mix_SetPostMix(nullptr, nullptr); }
  static void reset() {
    nonZero() = 0;
    frames() = 0;
  }
};

// Waits on the audio thread, at most `ms` of wall time; the result is what `done` said last.
inline bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
  for (int waited = 0; waited < ms; waited += 5) {
    if (done()) return true;
    SDL_Delay(5);
  }
  return done();
}

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// An engine whose asset root holds Sound/Beep (0.1 s), Sound/Long (1 s) and Sound/Blip
// (0.05 s). The audio system is made by each test, under the driver it wants.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    // ctest sets the dummy driver; a binary run by hand gets it too.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    static std::atomic<int> serial{0};
    root = std::filesystem::temp_directory_path() /
           ("audio_tests_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(root / "Sound");
    writeSineWav(root / "Sound" / "Beep.wav", 0.1);
    writeSineWav(root / "Sound" / "Long.wav", 1.0);
    writeSineWav(root / "Sound" / "Blip.wav", 0.05);
    engine.resources().setRoots({root});
    eng::TypeRegistry::registerType<eng::AudioSource>("AudioSource");
  }
  ~AudioTest() override { std::filesystem::remove_all(root); }

  eng::AudioSystem& install(eng::AudioSettings settings = {}) {
    return engine.addSystem(std::make_unique<eng::AudioSystem>(engine.resources(), settings));
  }
  eng::AudioSource& makeSource() {
    return *engine.createObject("GameSound")->addComponent<eng::AudioSource>();
  }

  eng::LogCapture log;
  eng::Engine engine;
  std::filesystem::path root;
};

}  // namespace audiotest
