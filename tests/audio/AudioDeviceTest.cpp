#include <iterator>

#include "AudioTestSupport.h"

using audiotest::AudioTest;
using audiotest::ScopedEnv;
using audiotest::waitUntil;

namespace {

// Without a device, or with audio switched off, every call is a silent success.
void playEverything(eng::AudioSystem& audio, eng::AudioSource& source) {
  auto beep = audio.clip("Sound/Beep");
  ASSERT_NE(beep, nullptr) << "a clip exists without a device";
  EXPECT_EQ(beep->name(), "Beep");
  EXPECT_FALSE(beep->loaded());
  source.playOneShot(beep);
  eng::AudioSource::playClipAtPoint(beep, {0, 0, 0});
  source.setClip(beep);
  source.loop = true;
  source.play();
  EXPECT_TRUE(source.isPlaying()) << "the track counts as playing, silently";
  EXPECT_EQ(audio.effectsPlaying(), 0);
  audio.setPaused(true);
  audio.setPaused(false);
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.clip("Sound/Nothing"), nullptr);
}

TEST_F(AudioTest, WithoutADeviceEverythingIsSilentAndSaidOnce) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  eng::AudioSystem& audio = install();
  EXPECT_FALSE(audio.available());
  eng::AudioSource& source = makeSource();
  playEverything(audio, source);
  engine.runTicks(3);
  ASSERT_EQ(log.count(eng::LogLevel::Warning), 2);  // the device, then the missing sound
  EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "audio: no audio device"));
}

TEST_F(AudioTest, SwitchedOffAudioNeverTouchesTheDevice) {
  eng::AudioSystem& audio = install({.enabled = false});
  EXPECT_FALSE(audio.available());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  eng::AudioSource& source = makeSource();
  playEverything(audio, source);
}

// SDL's disk driver writes what the mixer produced to a file: proof that samples went out.
TEST_F(AudioTest, TheDiskDriverRecordsTheSoundPlayed) {
  const auto output = root / "out.raw";
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", output.c_str());
    eng::AudioSystem& audio = install();
    ASSERT_TRUE(audio.available());
    makeSource().playOneShot(audio.clip("Sound/Beep"));
    auto size = [&] {
      std::error_code ec;
      return std::filesystem::file_size(output, ec);
    };
    ASSERT_TRUE(waitUntil(
        [&] { return size() != static_cast<std::uintmax_t>(-1) && size() > 44100 * 4 / 5; }));
  }
  std::ifstream in(output, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  const auto nonZero = std::count_if(bytes.begin(), bytes.end(), [](char c) { return c != 0; });
  EXPECT_GT(nonZero, 1000);
}

}  // namespace
