/*
 * Plays real clips through the mixer and checks the result from three sides: the engine's own
 * counts, SDL_mixer's state, and the samples that reach the device. Each test installs the audio
 * system first, then makes a source and fetches clips by path from the WAV files the fixture
 * wrote. Sound is mixed on SDL's audio thread, so tests that listen hold a MixCounter and wait for
 * a number of mixed frames instead of sleeping for a fixed time. Counts are reset just before a
 * stretch that must be judged alone.
 */
#include "AudioTestSupport.h"

using audiotest::AudioTest;
using audiotest::MixCounter;
using audiotest::waitUntil;

namespace {

TEST_F(AudioTest, ClipsAreFoundByResourcePathNamedAfterTheirFileAndKept) {
  eng::AudioSystem& audio = install();
  ASSERT_TRUE(audio.available()) << "the dummy driver should open";

  auto beep = audio.clip("Sound/Beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->name(), "Beep");
  EXPECT_EQ(beep->resourcePath(), "Sound/Beep");
  EXPECT_TRUE(beep->loaded());
  EXPECT_NEAR(beep->length(), 0.1f, 0.005f);
  // This compares pointers, so a second load that produced an equal but separate clip would fail.
  EXPECT_EQ(audio.clip("Sound/Beep"), beep) << "loaded once";

  EXPECT_EQ(audio.clip("Sound/Nothing"), nullptr);
  EXPECT_EQ(audio.clip("Sound/Nothing"), nullptr);
  // Two failed lookups and one warning show that the miss is remembered. The count is read before
  // the next lookup, which may log something of its own.
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1) << "a missing sound is reported once";
  EXPECT_EQ(audio.clip("../Sound/Beep"), nullptr) << "paths never leave the asset roots";

  // Playing no clip is silent, not an error.
  eng::AudioSource& source = makeSource();
  source.playOneShot(nullptr);
  source.play();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, OneShotsMixOverEachOtherAndOverTheMusic) {
  eng::AudioSystem& audio = install();
  ASSERT_TRUE(audio.available());
  // The counter hooks the mixer for as long as it lives, so it has to stay in scope although the
  // test only calls its static functions.
  MixCounter counter;
  eng::AudioSource& source = makeSource();

  // Silence until something plays.
  ASSERT_TRUE(waitUntil([] { return MixCounter::frames() > 4096; }));
  // Zero means something only because frames were mixed first; without the wait it could just mean
  // that the audio thread had not run yet.
  EXPECT_EQ(MixCounter::nonZero(), 0);

  source.playOneShot(audio.clip("Sound/Beep"));
  EXPECT_TRUE(waitUntil([] { return MixCounter::nonZero() > 0; }));

  // The beep has to be gone before the next part, or it could be counted among the 24 effects
  // below.
  ASSERT_TRUE(waitUntil([&] { return audio.effectsPlaying() == 0; })) << "the beep ends";

  // Any number at once: more than the mixer's first sixteen channels, none cut short.
  auto longClip = audio.clip("Sound/Long");
  source.setClip(audio.clip("Sound/Beep"));
  source.loop = true;
  source.play();
  // Each clip lasts a second, so the first is still sounding when the last one starts and the
  // count can be exact.
  for (int i = 0; i < 24; ++i) source.playOneShot(longClip);
  EXPECT_EQ(audio.effectsPlaying(), 24);
  EXPECT_TRUE(source.isPlaying()) << "effects leave the music alone";
  EXPECT_EQ(Mix_PlayingMusic(), 1);

  // Disabling the source stops what it plays.
  source.setEnabled(false);
  EXPECT_EQ(audio.effectsPlaying(), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, MusicLoopsPastTheEndOfItsClip) {
  eng::AudioSystem& audio = install();
  ASSERT_TRUE(audio.available());
  MixCounter counter;
  eng::AudioSource& source = makeSource();
  auto blip = audio.clip("Sound/Blip");  // 0.05 s
  source.setClip(blip);
  source.loop = true;
  source.play();
  EXPECT_EQ(source.clip()->name(), "Blip");

  int rate = 0;
  Mix_QuerySpec(&rate, nullptr, nullptr);
  // The counter counts output frames, so the length is worked out at the device's rate and not the
  // file's. At 44100 Hz, ten passes of 0.05 s are 22050 frames.
  const long long tenPasses = static_cast<long long>(rate * 0.05 * 10);
  MixCounter::reset();
  ASSERT_TRUE(waitUntil([&] { return MixCounter::frames() > tenPasses; }));
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // Dropping the earlier counts means that the samples found next were mixed after the ten passes.
  // The shorter wait still spans two whole passes of the clip.
  MixCounter::reset();
  ASSERT_TRUE(waitUntil([&] { return MixCounter::frames() > tenPasses / 5; }));
  EXPECT_GT(MixCounter::nonZero(), 0) << "still sounding ten passes later";

  // Once, it ends by itself; stop and play start it again.
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  source.loop = false;
  source.play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(waitUntil([&] { return !source.isPlaying(); }));
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(AudioTest, MutedAndSilentSourcesProduceNoSamples) {
  eng::AudioSystem& audio = install();
  ASSERT_TRUE(audio.available());
  MixCounter counter;
  eng::AudioSource& source = makeSource();
  auto longClip = audio.clip("Sound/Long");

  // Mute is set before anything starts, so no audible sample can slip out ahead of it.
  source.mute = true;
  source.playOneShot(longClip);
  source.setClip(longClip);
  source.play();
  MixCounter::reset();
  // At 44100 Hz this is about 0.19 s, well inside the one-second clip, so the effect must still be
  // counted as playing afterwards.
  ASSERT_TRUE(waitUntil([] { return MixCounter::frames() > 8192; }));
  EXPECT_EQ(audio.effectsPlaying(), 1) << "muted, not stopped";
  EXPECT_EQ(MixCounter::nonZero(), 0);

  // Unmuting is followed on the next tick, music and effect alike.
  source.mute = false;
  source.volume = 0.5f;
  engine.tick();
  // A volume of -1 only queries. Half of the mixer's maximum of 128 is 64, expected both on
  // channel 0, where the effect plays, and on the music.
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  EXPECT_TRUE(waitUntil([] { return MixCounter::nonZero() > 0; }));

  // A clip at a point belongs to no source and outlives it.
  engine.destroy(&source.gameObject());
  engine.tick();
  EXPECT_EQ(audio.effectsPlaying(), 0);
  // The source went with its game object, so from here the test uses only the static call and
  // leaves the old reference alone.
  eng::AudioSource::playClipAtPoint(longClip, {3, 4, 0}, 0.25f);
  EXPECT_EQ(audio.effectsPlaying(), 1);

  // Paused (the app in the background), nothing is heard until it resumes.
  audio.setPaused(true);
  // The reset comes after the pause, to drop what was mixed before it. The wait then passes only
  // if the mixer keeps delivering frames, silent ones, while paused.
  MixCounter::reset();
  ASSERT_TRUE(waitUntil([] { return MixCounter::frames() > 4096; }));
  EXPECT_EQ(MixCounter::nonZero(), 0);
  audio.setPaused(false);
  EXPECT_TRUE(waitUntil([] { return MixCounter::nonZero() > 0; }));
}

TEST_F(AudioTest, APausedGameHoldsItsSoundsAndHearsThePanelsClicks) {
  eng::AudioSystem& audio = install();
  ASSERT_TRUE(audio.available());
  MixCounter counter;
  eng::AudioSource& source = makeSource();
  auto longClip = audio.clip("Sound/Long");
  source.setClip(longClip);
  source.loop = true;
  source.play();
  source.playOneShot(longClip);
  ASSERT_EQ(audio.effectsPlaying(), 1);

  engine.setPaused(true);
  EXPECT_TRUE(audio.gamePaused());
  EXPECT_EQ(Mix_PausedMusic(), 1);
  // With -1 the mixer returns how many channels are paused, here the one holding the long effect.
  EXPECT_EQ(Mix_Paused(-1), 1) << "the effect that was playing waits";
  MixCounter::reset();
  ASSERT_TRUE(waitUntil([] { return MixCounter::frames() > 4096; }));
  EXPECT_EQ(MixCounter::nonZero(), 0);

  // A click on the pause panel is heard while the game waits.
  source.playOneShot(audio.clip("Sound/Beep"));
  // Still one: the click got a channel that is not paused, and the long effect was not released.
  // The sample count was zero until now, so what is heard next is the click.
  EXPECT_EQ(Mix_Paused(-1), 1);
  EXPECT_TRUE(waitUntil([] { return MixCounter::nonZero() > 0; }));

  // The app sent to the background on top of the pause, then back: the game still waits.
  audio.setPaused(true);
  // The app's pause and the game's pause are separate states, and lifting the first must not lift
  // the second.
  audio.setPaused(false);
  EXPECT_EQ(Mix_PausedMusic(), 1);

  engine.setPaused(false);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioTest, StoppingAllEffectsSilencesThoseAlreadyPlayingAndLeavesTheMusic) {
  eng::AudioSystem& audio = install();
  ASSERT_TRUE(audio.available());
  eng::AudioSource& source = makeSource();
  auto longClip = audio.clip("Sound/Long");
  source.setClip(longClip);
  source.loop = true;
  source.play();
  source.playOneShot(longClip);
  eng::AudioSource::playClipAtPoint(longClip, {0, 0, 0});
  // One effect belongs to the source and the other to none, so stopping has to reach both kinds.
  // The music loops, so it cannot end by itself before the last check.
  ASSERT_EQ(audio.effectsPlaying(), 2);
  audio.stopAllEffects();
  EXPECT_EQ(audio.effectsPlaying(), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(AudioTest, ABadSoundFileIsAWarningAndSilence) {
  {
    // The inner scope closes the stream, so the bytes are on disk before the loader opens the
    // file. It starts like a WAV but has no WAVE tag, so the file is found and then fails to
    // decode.
    std::ofstream bad(root / "Sound" / "Broken.wav", std::ios::binary);
    bad << "RIFF not really a sound";
  }
  eng::AudioSystem& audio = install();
  ASSERT_TRUE(audio.available());
  eng::AudioSource& source = makeSource();
  EXPECT_EQ(audio.clip("Sound/Broken"), nullptr);
  EXPECT_EQ(audio.clip("Sound/Broken"), nullptr);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1) << "reported once";
  EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "Broken"));
  source.playOneShot(audio.clip("Sound/Broken"));
  source.setClip(audio.clip("Sound/Broken"));
  source.play();
  EXPECT_EQ(audio.effectsPlaying(), 0);
  EXPECT_FALSE(source.isPlaying());
  // A source left without a usable clip must also get through ordinary ticks.
  engine.runTicks(3);
}

}  // namespace
