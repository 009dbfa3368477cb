#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {
class PreferenceStore;
}

// The keys of everything the game keeps between runs, and small typed reads and writes over the
// engine's preference store. The store holds 32-bit integers only: a bool is 1 or 0.
//
// Without a store (a tool, or a test that has not opened one) reads give their defaults and
// writes are dropped, with one warning.
class PlayerSaver : public eng::Component {
 public:
  static inline const std::string INFINTEBULLNUM = "INFINTEBULLNUM";
  static inline const std::string LASERNUM = "LASERNUM";
  static inline const std::string BOOMNUM = "BOOMNUM";
  static inline const std::string BESTSCORD = "BESTSCORD";
  static inline const std::string LASTSCORD = "Last time Scord";
  static inline const std::string LASTLEVEL = "Last time Level";
  static inline const std::string LASTBULLNUM = "Last bull num";
  static inline const std::string LASTGUNTIME = "Last gun time";
  static inline const std::string LASTBOOMTIME = "Last boom time";
  static inline const std::string LASTLASERTIME = "Last laser time";
  static inline const std::string LASTBULLTIME = "Last bull time";
  static inline const std::string LASTUSEBULLTIME = "Last use bull time";
  static inline const std::string CANLOADGAME = "Can load game";
  static inline const std::string MUSIC = "MUSIC";
  static inline const std::string SOUND = "SOUND";
  static inline const std::string CANRELIVE = "CANRELIVE";

  static void SaveInt(const std::string& key, int value);
  // 0 when the key is missing.
  static int GetInt(const std::string& key);
  static void SaveBool(const std::string& key, bool value);
  // Any stored value other than 0 is true; `value` when the key is missing.
  static bool GetBool(const std::string& key, bool value);

  // The engine's store, or null (after one warning) when the app has not opened one.
  static eng::PreferenceStore* Store();

  static void reflect(eng::TypeBuilder<PlayerSaver>&) {}
};
