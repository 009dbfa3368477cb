#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/core/DateManager.h"
#include "game/core/TableCells.h"
#include "game/wheel/Target.h"

namespace eng {
class GameObject;
class SpriteRenderer;
class Light2D;
class CircleCollider2D;
}  // namespace eng
namespace Events {
class HitTargetEvent;
}
class GameRule;
class PlayController;

// The wheel: the outer disc, and through `RouletteSmall` the inner disc, each carrying its ring
// of targets. Every operation is called on the outer wheel, which writes what the inner wheel
// needs into the inner wheel's fields; each wheel then turns itself once per frame.
class Roulette : public eng::Component {
 public:
  // Called when the falling object comes in; the rules subscribe. Several callbacks may be
  // added; calling it with none is harmless.
  class BeforeBowiBullNum {
   public:
    BeforeBowiBullNum& operator=(std::function<void()> fn) {
      handlers_.clear();
      if (fn) handlers_.push_back(std::move(fn));
      return *this;
    }
    BeforeBowiBullNum& operator+=(std::function<void()> fn) {
      if (fn) handlers_.push_back(std::move(fn));
      return *this;
    }
    void operator()() const {
      const auto copy = handlers_;
      for (const auto& fn : copy) fn();
    }
    bool empty() const { return handlers_.empty(); }

   private:
    std::vector<std::function<void()>> handlers_;
  };

  enum class BottleType { Bottle1 = 0, Bottle2 = 1, Bottle3 = 2, Bottle4 = 3, Bottle5 = 4 };

  // One group of a `target` cell: (kind, count) in the order the cell lists them.
  using TargetGroup = TableCells::TargetGroup;

  float radius = 5.0f;
  float smallradius = 1.5f;
  bool HappyLevel = false;
  std::string targetPrefab;
  std::string BottleControl;
  eng::Ref<eng::GameObject> RouletteSmall;
  bool complexRotation = false;
  float angularVelocity = 15.0f;
  float minRotationSpeed = 0.0f;
  float maxRotationSpeed = 0.0f;
  float minRotationTime = 0.0f;
  float maxRotationTime = 0.0f;
  float maxAcceleration = 0.0f;
  std::vector<Target::TargetData> TargetDatas;
  float actualRotationTime = 0.0f;
  float thisRotationTime = 0.0f;
  float rotationSpeed = 0.0f;
  float targetRotationSpeed = 0.0f;
  bool isDoAnim = false;
  std::int32_t bottleNum = 0;
  DateManager date;
  bool GameIsStart = false;
  std::int32_t SpaceCount = 12;
  std::int32_t CrazyBottleNum = 0;
  bool isMoveToTop = false;
  eng::Ref<Roulette> smallRou;
  eng::Ref<eng::SpriteRenderer> sprite;
  eng::Ref<eng::SpriteRenderer> IceBgsprite;
  BeforeBowiBullNum beforeBowi;
  eng::Ref<PlayController> controller;  // told what the two guns aim at in a double-gun level
  eng::Ref<GameRule> gameRule;
  float speedchang = 1.0f;
  eng::Ref<eng::Light2D> light;
  std::string normeBigRou;
  std::string normeSmallRou;
  std::string iceBigRou;
  std::string iceSmallRou;
  std::int32_t nextIndex = 0;
  eng::Ref<eng::GameObject> Bowi;
  std::string sparkPrefab;
  BottleType m_type = BottleType::Bottle1;
  std::int32_t Circleradius = 0;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void onCollisionEnter(const eng::Collision& collision) override;

  // ---- level set-up ----
  void InitGameStart(std::int32_t level);
  void initSpactiLevel(std::int32_t level);
  void initSpeed(std::int32_t level);
  void initLevelType(std::int32_t leveltype, std::int32_t level);
  void InitNormolLevel(std::int32_t level);
  void InitBossLevel(std::int32_t level);
  void InitCrazyLevel(std::int32_t level);
  void InitHappyLevel(std::int32_t level);
  void InitDoubleGunLevel(std::int32_t level);

  // ---- clearing and counting ----
  void CleanAllChild();
  std::int32_t TargetCount() const;

  // ---- raising, lowering, speed props ----
  void MoveToTopAnim();
  void MoveBackAnim();
  void PropFast();
  void PropSlow();
  void ResetProp();

  // ---- draws ----
  float GetRotationSpeed();
  float GetRotationTime();
  std::vector<std::int32_t> GetIndexRandomNum(std::int32_t minValue, std::int32_t maxValue);

  // ---- cell formats and templates ----
  // The layouts read the cell as the table check does (TableCells::TargesList).
  static std::vector<TargetGroup> TargesList(const std::string& targetJson);
  eng::GameObject* SwitchBottle(std::int32_t type);
  std::int32_t ItemPostion(const std::string& targetJson);
  static std::string SwitchDoubleTag(std::int32_t item);

  // ---- thrown objects and hit reactions ----
  void ThrowBottle();
  void BowiBreak();
  void SetDoubleGunTag();
  void DoubleGunTag();
  void targetHit(Events::HitTargetEvent& e);
  void bounce();

  // ---- layout tools ----
  void MakeCircle(std::int32_t Length);
  void AddTarget(std::int32_t type);
  void Clean();

  static void reflect(eng::TypeBuilder<Roulette>& t);

 private:
  const DataClass::Stagetable& stageRow(std::int32_t level) const;
  const DataClass::Specialstagetable& specialRow(std::int32_t level) const;
  std::int32_t currentSpecialRow() const;
  eng::CircleCollider2D* collider() const;
  void setDiscShown(bool shown);
  void fillRing(Roulette& wheel, const TargetGroup& group, float ringRadius,
                const std::vector<std::int32_t>& slots, int slotCount, bool inner,
                const std::string& cell);
  void fillShuffledRings(std::int32_t level, std::size_t outerGroup, std::size_t innerGroup,
                         bool alignInner);
};
