#include "game/core/GameOption.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/core/PlayerSaver.h"
#include "game/services/GameSound.h"
#include "game/services/MobileHapticManager.h"

bool GameOption::Get(const std::string& key, bool fallback) {
  auto* store = PlayerSaver::Store();
  if (!store) return fallback;
  return store->getInt(key, fallback ? 1 : 0) == 1;
}

void GameOption::Set(const std::string& key, bool value) {
  auto* store = PlayerSaver::Store();
  if (!store) return;
  store->setInt(key, value ? 1 : 0);
  store->save();
}

bool GameOption::Music() {
  return Get(Prefs_Key_Music, true);
}
void GameOption::Music(bool value) {
  Set(Prefs_Key_Music, value);
  GameSound::switches.music = Music();
}
bool GameOption::Audio() {
  return Get(Prefs_Key_Audio, true);
}
void GameOption::Audio(bool value) {
  Set(Prefs_Key_Audio, value);
  GameSound::switches.effects = Audio();
}
bool GameOption::Vibrate() {
  return Get(Prefs_Key_Vibrate, true);
}
void GameOption::Vibrate(bool value) {
  Set(Prefs_Key_Vibrate, value);
  MobileHapticManager::enabled = Vibrate();
}
bool GameOption::SleepSetting() {
  return Get(Prefs_Key_SleepSetting, false);
}
void GameOption::SleepSetting(bool value) {
  Set(Prefs_Key_SleepSetting, value);
}
bool GameOption::TapHint() {
  return Get(Prefs_Key_TapHint, true);
}
void GameOption::TapHint(bool value) {
  Set(Prefs_Key_TapHint, value);
}

bool GameOption::MusicToggle() {
  return PlayerSaver::GetBool(PlayerSaver::MUSIC, true);
}
void GameOption::MusicToggle(bool value) {
  PlayerSaver::SaveBool(PlayerSaver::MUSIC, value);
  GameSound::switches.musicToggle = MusicToggle();
}
bool GameOption::SoundToggle() {
  return PlayerSaver::GetBool(PlayerSaver::SOUND, true);
}
void GameOption::SoundToggle(bool value) {
  PlayerSaver::SaveBool(PlayerSaver::SOUND, value);
  GameSound::switches.soundToggle = SoundToggle();
}

void GameOption::Publish() {
  GameSound::switches = {Music(), Audio(), MusicToggle(), SoundToggle()};
  MobileHapticManager::enabled = Vibrate();
}
