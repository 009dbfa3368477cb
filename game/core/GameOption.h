#pragma once

#include <string>

// The four stored options. A getter is true only for a stored 1 (so a stray 2 reads as off,
// unlike PlayerSaver::GetBool); a setter writes the store to disk at once.
//
// The sound player and the haptics read none of them: every setter here hands its switch over
// as it changes, and Publish() hands over all of them as the store holds them.
class GameOption {
 public:
  static inline const std::string Prefs_Key_Music = "music";
  static inline const std::string Prefs_Key_Audio = "audio";
  static inline const std::string Prefs_Key_Vibrate = "vibrate";
  static inline const std::string Prefs_Key_SleepSetting = "sleepsetting";
  // The "Tap to shoot" hint still has to be shown: true until the first shot ever fired.
  static inline const std::string Prefs_Key_TapHint = "taphint";

  static bool Music();
  static void Music(bool value);
  static bool Audio();
  static void Audio(bool value);
  static bool Vibrate();
  static void Vibrate(bool value);
  static bool SleepSetting();
  static void SleepSetting(bool value);
  static bool TapHint();
  static void TapHint(bool value);

  // The player's own music and effects toggles of the menu and the pause screen, kept under
  // PlayerSaver's "MUSIC" and "SOUND": any stored value but 0 is on, and a change reaches the
  // disk with the next save, as the rest of the player's progress does.
  static bool MusicToggle();
  static void MusicToggle(bool value);
  static bool SoundToggle();
  static void SoundToggle(bool value);

  // Hands every switch the services obey over as the store holds it: called once the store is
  // opened (a store of other contents means calling it again).
  static void Publish();

 private:
  static bool Get(const std::string& key, bool fallback);
  static void Set(const std::string& key, bool value);
};
