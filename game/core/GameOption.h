#pragma once

#include <string>

// The four stored options. A getter is true only for a stored 1 (so a stray 2 reads as off,
// unlike PlayerSaver::GetBool); a setter writes the store to disk at once.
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

 private:
  static bool Get(const std::string& key, bool fallback);
  static void Set(const std::string& key, bool value);
};
