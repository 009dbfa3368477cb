#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

class GameRule;
class GunBase;
namespace Events {
class Event;
}

// Whether the player controller takes input.
enum class GameStatus { Idle = 0, Playing = 1 };

// The player's hands, on the object "PlayController" of the game scene: touches on the
// playfield become shots of the current gun and counted shots of the rules, hit reports become
// score, and the gun is made, swapped for a special gun, given back, or doubled for the
// double-gun level.
class PlayController : public eng::Component {
 public:
  eng::Ref<GameRule> gameRule;
  // The gun holder: every gun object is placed under it.
  eng::Ref<eng::GameObject> Gun;
  eng::Ref<eng::GameObject> gun;
  eng::Ref<GunBase> gunShoot;
  eng::Ref<GunBase> LeftgunShoot;
  eng::Ref<GunBase> RightgunShoot;
  std::string SoundPath = "Prefab/GameSound";
  std::string gunPath = "Prefab/gun/handgun";
  std::string SpeciclGunPath = "Prefab/gun/handgun";
  std::string leftgunPath = "Prefab/DoubleGun/Doublehandgun";
  std::string rightgunPath = "Prefab/DoubleGun/Doublehandgunright";
  GameStatus _gameStatus = GameStatus::Idle;

  // ---- engine hooks ----
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // ---- guns ----
  void CreateGun();
  void ReloadGun();
  // Puts a copy of `gunBase`'s object in the current gun's place.
  void SetGun(GunBase& gunBase);
  void CreatDoubleGun(const glm::vec3& left, const glm::vec3& rigth);
  void SetDoubleGunTag(eng::GameObject* tag);
  void LeftGunShot();
  void RightGunShot();
  void MissLaser();
  void CheckSoundInstance();

  // ---- event listeners ----
  void targetHit(Events::Event& e);
  void Gameover(Events::Event& e);
  void GameStop(Events::Event& e);
  void GameStart(Events::Event& e);

  static void reflect(eng::TypeBuilder<PlayController>& t);

 private:
  // A gun from its template, under the holder at the holder's own place.
  eng::GameObject* MakeGun(const std::string& path, GunBase*& component);
  eng::Transform& Holder() const;
  void ClearHolder();
  void subscribe(bool add);
};
