#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

// What the player has switched on for the sound player. The options hand each switch over when
// the store is opened and whenever it changes (GameOption), so the player obeys them without
// reading the game.
struct SoundSwitches {
  // The master options: off silences the music, or every effect, whatever the toggles say.
  bool music = true;
  bool effects = true;
  // The player's own toggles, which a sound player made from now on starts with; a live one
  // keeps its own copy in canPlayBackGround and canPlayOnShot.
  bool musicToggle = true;
  bool soundToggle = true;
};

// The game's sound player: one looping music track and any number of effects over it, gated
// by the player's toggles ("MUSIC", "SOUND") and the two master options. Each scene that makes
// sounds has its own; the first live one is `Instance` and any later one removes itself.
class GameSound : public eng::Component {
 public:
  static inline SoundSwitches switches;
  // The player's toggles count, and music plays at all, only while this lives: the game state
  // registers itself here, so a scene opened on its own plays every effect and no music.
  static inline eng::Ref<eng::Component> toggleHolder;

  // Reads null once the registered player's object is gone, so the player of an unloaded scene
  // never counts as live.
  static inline eng::Ref<GameSound> Instance;

  eng::Ref<eng::AudioSource> audioSource;
  // Clips by resource path; a player keeps every clip it loaded for its whole life.
  std::map<std::string, std::shared_ptr<eng::AudioClip>> sounds;
  bool canPlayOnShot = true;
  bool canPlayBackGround = true;

  void awake() override;

  void PlayOneShot(const std::string& name);
  void PlayBacksound(const std::string& name, bool canPlay);
  void StopBackGround();
  void PlayAtPoint(const std::string& name, const glm::vec3& position);
  void PlayAtPoint(const std::shared_ptr<eng::AudioClip>& clip, const glm::vec3& position);
  std::shared_ptr<eng::AudioClip> LoadAudioClip(const std::string& path);
  void Add(const std::string& key, const std::shared_ptr<eng::AudioClip>& value);
  std::shared_ptr<eng::AudioClip> Get(const std::string& key) const;

  static void reflect(eng::TypeBuilder<GameSound>& t);
};
