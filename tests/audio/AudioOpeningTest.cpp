#include "AudioTestSupport.h"

using audiotest::AudioTest;
using audiotest::ScopedEnv;
using audiotest::waitUntil;

namespace {

constexpr eng::AudioSettings kOnThread{.openOnThread = true};

// While the device opens the game goes on: clips asked for then are all decoded once it is
// there, the music asked for starts with it, and an effect fired meanwhile is dropped rather
// than heard late.
TEST_F(AudioTest, WhatIsAskedWhileTheDeviceOpensIsThereOnceItIs) {
  eng::AudioSystem& audio = install(kOnThread);
  EXPECT_FALSE(audio.available()) << "nothing is opened before it is asked for";
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  auto beforeStart = audio.clip("Sound/Beep");
  audio.startOpening();
  EXPECT_TRUE(audio.opening());
  auto whileOpening = audio.clip("Sound/Long");
  ASSERT_NE(beforeStart, nullptr);
  ASSERT_NE(whileOpening, nullptr);

  eng::AudioSource& source = makeSource();
  source.setClip(audio.clip("Sound/Blip"));
  source.loop = true;
  source.play();
  EXPECT_TRUE(source.isPlaying()) << "the music counts as playing while it waits";
  source.playOneShot(beforeStart);

  audio.finishOpening(true);
  EXPECT_FALSE(audio.opening());
  ASSERT_TRUE(audio.available());
  EXPECT_TRUE(beforeStart->loaded());
  EXPECT_NEAR(beforeStart->length(), 0.1f, 0.005f);
  EXPECT_TRUE(whileOpening->loaded());
  EXPECT_NEAR(whileOpening->length(), 1.0f, 0.005f);
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "the waiting music starts with the device";
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.effectsPlaying(), 0) << "the effect fired before the device was dropped";

  auto afterwards = audio.clip("Sound/Beep");
  EXPECT_EQ(afterwards, beforeStart) << "still loaded once";
  source.playOneShot(audio.clip("Sound/Long"));
  EXPECT_EQ(audio.effectsPlaying(), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

TEST_F(AudioTest, MusicStoppedWhileTheDeviceOpensStaysStopped) {
  eng::AudioSystem& audio = install(kOnThread);
  audio.startOpening();
  eng::AudioSource& source = makeSource();
  source.setClip(audio.clip("Sound/Blip"));
  source.play();
  source.stop();
  audio.finishOpening(true);
  ASSERT_TRUE(audio.available());
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_FALSE(source.isPlaying());
}

// The app asks between frames without waiting; the device is taken over once the thread is
// done, and clips asked for from then on are decoded at once, as with a device opened in the
// constructor.
TEST_F(AudioTest, TheDeviceIsTakenOverOnceTheThreadIsDone) {
  eng::AudioSystem& audio = install(kOnThread);
  audio.startOpening();
  audio.startOpening();  // once only
  ASSERT_TRUE(waitUntil([&] {
    audio.finishOpening();
    return !audio.opening();
  }));
  ASSERT_TRUE(audio.available());
  audio.finishOpening();  // nothing more to take over
  auto beep = audio.clip("Sound/Beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_TRUE(beep->loaded());
}

TEST_F(AudioTest, NoDeviceFoundOnTheThreadIsSaidOnceAndEverythingStaysSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  eng::AudioSystem& audio = install(kOnThread);
  audio.startOpening();
  auto beep = audio.clip("Sound/Beep");
  eng::AudioSource& source = makeSource();
  source.setClip(beep);
  source.play();
  audio.finishOpening(true);
  EXPECT_FALSE(audio.available());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the failed search leaves SDL's audio down";
  ASSERT_NE(beep, nullptr);
  EXPECT_FALSE(beep->loaded());
  EXPECT_TRUE(source.isPlaying()) << "silently";
  source.playOneShot(beep);
  EXPECT_EQ(audio.effectsPlaying(), 0);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
  EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "audio: no audio device"));
}

// A game closed before its device is there waits for the thread and frees what it decoded
// (the leak checker of the sanitized build sees a chunk left behind).
TEST_F(AudioTest, ASystemDestroyedWhileItsDeviceOpensFreesWhatTheThreadMade) {
  for (int i = 0; i < 3; ++i) {
    std::shared_ptr<eng::AudioClip> kept;
    {
      eng::AudioSystem audio(engine.resources(), kOnThread);
      audio.startOpening();
      kept = audio.clip("Sound/Long");
      audio.clip("Sound/Beep");
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->loaded()) << "a clip kept by someone outlives the device without its data";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }
}

}  // namespace
