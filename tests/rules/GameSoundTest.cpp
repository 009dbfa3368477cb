#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/core/GameOption.h"
#include "game/core/PlayerSaver.h"
#include "game/services/GameSound.h"

using rulestest::EngineFixture;

namespace {

class Sound : public EngineFixture {
 protected:
  void SetUp() override {
    audio = engine_.system<eng::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->available()) << "the dummy audio driver should open";
    // Effects then stay "playing" until looked at, whatever the machine's speed.
    audio->setPaused(true);
  }

  GameSound* makePlayer() {
    return engine_.instantiate("Prefab/GameSound")->getComponent<GameSound>();
  }
  GameInstance* makeState() {
    return engine_.createObject("GameInstance")->addComponent<GameInstance>();
  }

  eng::AudioSystem* audio = nullptr;
};

TEST_F(Sound, TheSoundToggleSilencesEffectsOnlyWhileTheGameStateExists) {
  GameOption::SoundToggle(false);
  GameSound* sound = makePlayer();
  ASSERT_FALSE(sound->canPlayOnShot);
  EXPECT_TRUE(sound->canPlayBackGround);

  GameInstance* state = makeState();
  sound->PlayOneShot("Sound/button");
  EXPECT_EQ(audio->effectsPlaying(), 0);

  engine_.destroyImmediate(&state->gameObject());
  sound->PlayOneShot("Sound/button");
  EXPECT_EQ(audio->effectsPlaying(), 1);
  EXPECT_NE(sound->Get("Sound/button"), nullptr);

  // The master option silences everything.
  GameOption::Audio(false);
  sound->PlayOneShot("Sound/button");
  sound->PlayAtPoint("Sound/handgun", {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(audio->effectsPlaying(), 1);
  // Even a silenced point sound is loaded and kept.
  EXPECT_NE(sound->Get("Sound/handgun"), nullptr);
  GameOption::Audio(true);
  sound->PlayAtPoint("Sound/handgun", {1.0f, 2.0f, 0.0f});
  EXPECT_EQ(audio->effectsPlaying(), 2);
}

TEST_F(Sound, TheCacheKeepsTheFirstClipAndIgnoresMissingOnes) {
  GameSound* sound = makePlayer();
  const auto first = sound->LoadAudioClip("Sound/Bgm");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Bgm");
  EXPECT_EQ(sound->LoadAudioClip("Sound/Bgm"), first);
  sound->Add("Sound/Bgm", sound->LoadAudioClip("Sound/GameOver"));
  EXPECT_EQ(sound->Get("Sound/Bgm"), first);
  EXPECT_EQ(sound->LoadAudioClip("Sound/NoSuchSound"), nullptr);
  EXPECT_EQ(sound->sounds.count("Sound/NoSuchSound"), 0u);
  sound->PlayOneShot("Sound/NoSuchSound");
  EXPECT_EQ(audio->effectsPlaying(), 0);
}

TEST_F(Sound, TheCurrentTrackKeepsPlayingAndAnyStopRequestStopsIt) {
  makeState();
  GameSound* sound = makePlayer();
  eng::AudioSource& source = *sound->audioSource;

  sound->PlayBacksound("Sound/Bgm", true);
  ASSERT_NE(source.clip(), nullptr);
  EXPECT_EQ(source.clip()->name(), "Bgm");
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(source.loop);

  // Starting a track turns looping on; a second request for the same track must leave the
  // source alone, so looping stays as we set it here.
  const auto clip = source.clip();
  source.loop = false;
  sound->PlayBacksound("Sound/Bgm", true);
  EXPECT_FALSE(source.loop);
  EXPECT_EQ(source.clip(), clip);
  EXPECT_TRUE(source.isPlaying());

  // Another name with no wish to play stops the music.
  sound->PlayBacksound("Sound/GameOver", false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.clip(), nullptr);

  // The music toggle off and on again starts the track anew.
  sound->PlayBacksound("Sound/Bgm", true);
  sound->PlayBacksound("Sound/Bgm", false);
  EXPECT_FALSE(source.isPlaying());
  sound->PlayBacksound("Sound/Bgm", true);
  EXPECT_TRUE(source.isPlaying());

  // With the player's music switched off a request to play stops the music instead.
  sound->canPlayBackGround = false;
  sound->PlayBacksound("Sound/GameOver", true);
  EXPECT_FALSE(source.isPlaying());
  sound->StopBackGround();
  EXPECT_EQ(source.clip(), nullptr);
}

TEST_F(Sound, MusicNeedsTheGameStateAndTheMusicOption) {
  GameSound* sound = makePlayer();
  sound->PlayBacksound("Sound/Bgm", true);
  EXPECT_FALSE(sound->audioSource->isPlaying());
  makeState();
  GameOption::Music(false);
  sound->PlayBacksound("Sound/Bgm", true);
  EXPECT_FALSE(sound->audioSource->isPlaying());
  GameOption::Music(true);
  sound->PlayBacksound("Sound/Bgm", true);
  EXPECT_TRUE(sound->audioSource->isPlaying());
}

TEST_F(Sound, ASecondPlayerRemovesItselfAndAGoneOneDoesNotCount) {
  makeState();
  GameSound* first = makePlayer();
  first->PlayBacksound("Sound/Bgm", true);
  ASSERT_EQ(GameSound::Instance.get(), first);

  eng::Ref<GameSound> second = makePlayer();
  engine_.tick();
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(GameSound::Instance.get(), first);
  EXPECT_TRUE(first->audioSource->isPlaying());

  // The player of an unloaded scene is gone: the next one takes its place.
  engine_.destroy(&first->gameObject());
  engine_.tick();
  GameSound* third = makePlayer();
  engine_.tick();
  EXPECT_EQ(GameSound::Instance.get(), third);
}

}  // namespace
