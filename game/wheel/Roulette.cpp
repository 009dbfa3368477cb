#include "game/wheel/Roulette.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/BonusKind.h"
#include "game/core/CellText.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/core/TableCells.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/HitTargetEvent.h"
#include "game/wheel/BowiControl.h"
#include "game/wheel/DoubleGunTarget.h"
#include "game/wheel/Throwbottle.h"

namespace {

constexpr float kRestHeight = 4.2f;
// The camera sees up to y = 11; the raised disc (radius 5) must clear it entirely, rim and all.
constexpr float kRaisedHeight = 17.0f;
// A fresh period timer: long enough that every wheel draws a new speed on its next frame.
constexpr float kExpiredPeriod = 100.0f;

// Slot k of a ring of `slotCount` slots, counter-clockwise from straight up, facing outward.
void placeInSlot(eng::GameObject& target, eng::Transform& wheel, float ringRadius, int slotCount,
                 int slot) {
  const float theta = 360.0f / static_cast<float>(slotCount) * static_cast<float>(slot);
  const float rad = theta * 3.14159265358979f / 180.0f;
  eng::Transform& t = target.transform();
  t.setParent(&wheel, false);
  t.setLocalPosition({-ringRadius * std::sin(rad), ringRadius * std::cos(rad), 0.0f});
  t.setLocalRotation(theta);
}

eng::GameObject* findIncludingInactive(std::string_view name) {
  for (const auto& o : eng::engine().objects()) {
    if (o->name == name && !o->isDestroyQueued()) return o.get();
  }
  return nullptr;
}

// A component of a game type this wheel does not link against, found by its registered name.

}  // namespace

// ---- engine hooks ----

void Roulette::awake() {
  if (eng::CircleCollider2D* disc = collider()) disc->radius = radius;
  Events::GameEvents::AddListener(Events::HitTargetEvent::TYPE,
                                  Events::EventListener::make(this, &Roulette::targetHit));
  if (eng::GameObject* markers = eng::engine().find("ControlPartent")) markers->setActive(false);

  // The wheel template carries the inner wheel and the frost overlay as children so that they
  // arrive together; they must not stay children, or clearing the ring would remove them and
  // the target count would include them.
  eng::Transform* parent = transform().parent();
  if (eng::GameObject* inner = RouletteSmall.get();
      inner && inner != &gameObject() && inner->transform().isChildOf(transform())) {
    inner->transform().setParent(parent, true);
  }
  if (eng::SpriteRenderer* ice = IceBgsprite.get();
      ice && &ice->gameObject() != &gameObject() && ice->transform().isChildOf(transform())) {
    ice->transform().setParent(parent, true);
  }
}

void Roulette::start() {
  if (RouletteSmall) smallRou = RouletteSmall->getComponent<Roulette>();
  if (GameInstance* state = GameInstance::instance.get()) {
    date = state->date;
  } else if (date.stagetables.empty() && date.specialstables.empty()) {
    // Tables already given (a tool or a test) are kept.
    date = DateManager::Load();
  }
}

void Roulette::update() {
  if (HappyLevel || !GameIsStart) return;
  const float dt = eng::time().deltaTime;
  if (complexRotation) {
    if (thisRotationTime < actualRotationTime) {
      thisRotationTime += dt;
      rotationSpeed +=
          (targetRotationSpeed - rotationSpeed) * std::clamp(maxAcceleration, 0.0f, 1.0f);
      // Degrees per frame, as the level tables give them.
      transform().rotate(rotationSpeed);
    } else {
      targetRotationSpeed = GetRotationSpeed() * speedchang;
      actualRotationTime = GetRotationTime();
      thisRotationTime = 0.0f;
    }
  } else {
    transform().setLocalRotation(transform().localRotation() + (angularVelocity * dt));
  }
}

void Roulette::onDestroy() {
  Events::GameEvents::RemoveListener(Events::HitTargetEvent::TYPE,
                                     Events::EventListener::make(this, &Roulette::targetHit));
}

void Roulette::onCollisionEnter(const eng::Collision& collision) {
  eng::GameObject* other = collision.gameObject;
  if (!other || !other->compareTag("Bullet")) return;
  other->tag = "Untagged";
  bounce();
  eng::Engine& engine = eng::engine();
  if (!sparkPrefab.empty()) {
    eng::GameObject* spark =
        engine.instantiate(sparkPrefab, {collision.point.x, collision.point.y, 0.0f}, 0.0f);
    const auto* effect = spark->getComponentInChildren<eng::ParticleSystem>();
    engine.destroy(spark, effect ? effect->duration : 0.0f);
  }
  if (eng::Light2D* flash = light.get()) {
    const float grey = 60.0f / 255.0f;
    eng::Ref<eng::Light2D> lightRef = flash;
    eng::tween::color(*flash, {grey, grey, grey, 1.0f}, 0.1f)
        .setLoops(2, eng::LoopType::Yoyo)
        .onComplete([lightRef] {
          if (eng::Light2D* l = lightRef.get()) eng::tween::color(*l, eng::Color::black(), 0.1f);
        });
  }
  Events::GameEvents::DispatchEvent(Events::HitTargetEvent(0, 0));
}

// ---- level set-up ----

const DataClass::Stagetable& Roulette::stageRow(std::int32_t level) const {
  if (level < 0 || static_cast<std::size_t>(level) >= date.stagetables.size()) {
    throw eng::ContentError("stage row " + std::to_string(level) + " is outside the table (" +
                            std::to_string(date.stagetables.size()) + " rows)");
  }
  return date.stagetables[static_cast<std::size_t>(level)];
}

const DataClass::Specialstagetable& Roulette::specialRow(std::int32_t level) const {
  if (level < 0 || static_cast<std::size_t>(level) >= date.specialstables.size()) {
    throw eng::ContentError("special row " + std::to_string(level) + " is outside the table (" +
                            std::to_string(date.specialstables.size()) + " rows)");
  }
  return date.specialstables[static_cast<std::size_t>(level)];
}

std::int32_t Roulette::currentSpecialRow() const {
  // The special row of the current level, mapped onto the table the way the rules map it.
  if (date.specialstables.empty()) return 0;
  const GameInstance* state = GameInstance::instance.get();
  return static_cast<std::int32_t>(
      TableCells::RowIndex(state ? state->Level / 5 : 0, date.specialstables.size()));
}

eng::CircleCollider2D* Roulette::collider() const {
  return gameObject().getComponent<eng::CircleCollider2D>();
}

void Roulette::setDiscShown(bool shown) {
  if (eng::CircleCollider2D* disc = collider()) disc->setEnabled(shown);
  if (eng::SpriteRenderer* picture = sprite.get()) picture->setEnabled(shown);
}

void Roulette::InitGameStart(std::int32_t level) {
  CleanAllChild();
  const std::int32_t type = stageRow(level).type;
  setDiscShown(true);
  MoveBackAnim();
  initSpeed(level);
  initLevelType(type, level);
  GameIsStart = true;
  if (smallRou) smallRou->GameIsStart = true;
}

void Roulette::initSpactiLevel(std::int32_t level) {
  CleanAllChild();
  GameIsStart = true;
  if (smallRou) smallRou->GameIsStart = true;
  const std::int32_t type = specialRow(level).type;
  initSpeed(level);
  switch (SpecialKindOf(type)) {
    case SpecialKind::Happy:
      InitHappyLevel(level);
      break;
    case SpecialKind::Crazy:
      InitCrazyLevel(level);
      break;
    case SpecialKind::DoubleGun:
      InitDoubleGunLevel(level);
      break;
    default:
      break;
  }
}

void Roulette::initSpeed(std::int32_t level) {
  const auto ranges = TableCells::SpinRanges(stageRow(level).spinRateAndOritation);
  minRotationSpeed = ranges[0][0];
  maxRotationSpeed = ranges[0][1];
  minRotationTime = ranges[0][2];
  maxRotationTime = ranges[0][3];
  thisRotationTime = kExpiredPeriod;
  if (Roulette* inner = smallRou.get()) {
    inner->minRotationSpeed = ranges[1][0];
    inner->maxRotationSpeed = ranges[1][1];
    inner->minRotationTime = ranges[1][2];
    inner->maxRotationTime = ranges[1][3];
    inner->thisRotationTime = kExpiredPeriod;
    inner->rotationSpeed = 0.0f;
    // The inner wheel's first target and period come from the outer wheel's ranges.
    eng::Random& random = eng::engine().random();
    inner->targetRotationSpeed = random.range(minRotationSpeed, maxRotationSpeed);
    inner->actualRotationTime = random.range(minRotationTime, maxRotationTime);
  }
}

void Roulette::initLevelType(std::int32_t leveltype, std::int32_t level) {
  switch (leveltype) {
    case 0:
      InitNormolLevel(level);
      break;
    case 1:
      InitBossLevel(level);
      break;
    case 2:
      InitCrazyLevel(level);
      break;
    case 3:
      InitHappyLevel(level);
      break;
    default:
      break;
  }
}

void Roulette::fillRing(Roulette& wheel, const TargetGroup& group, float ringRadius,
                        const std::vector<std::int32_t>& slots, int slotCount, bool inner,
                        const std::string& cell) {
  std::int32_t n = 0;
  for (const auto& [kind, count] : group) {
    for (std::int32_t i = 0; i < count; ++i) {
      int slot = n + i;
      if (!slots.empty()) {
        if (static_cast<std::size_t>(slot) >= slots.size()) {
          throw eng::ContentError("target cell " + CellText::Quoted(cell) + ": more than " +
                                  std::to_string(slots.size()) + " targets in one ring");
        }
        slot = slots[static_cast<std::size_t>(slot)];
      } else if (slotCount <= 0) {
        throw eng::ContentError("target cell " + CellText::Quoted(cell) + ": kind " +
                                std::to_string(kind) + " has no slot on a ring of 0 targets");
      }
      eng::GameObject* target = SwitchBottle(kind);
      if (!target) {
        throw eng::ContentError("target cell " + CellText::Quoted(cell) + ": kind " +
                                std::to_string(kind) + " has no template");
      }
      placeInSlot(*target, wheel.transform(), ringRadius, slotCount, slot);
      if (inner) {
        // Above both discs.
        if (auto* picture = target->getComponent<eng::SpriteRenderer>()) picture->sortingOrder = 2;
      }
    }
    n += count;
  }
}

void Roulette::fillShuffledRings(std::int32_t level, std::size_t outerGroup, std::size_t innerGroup,
                                 bool alignInner) {
  const DataClass::Stagetable& row = stageRow(level);
  transform().setLocalRotation(0.0f);
  const int slotCount = SpaceCount;
  std::vector<std::int32_t> slots = GetIndexRandomNum(0, 12);
  const std::vector<TargetGroup> groups = TargesList(row.target);
  const auto group = [&](std::size_t index) -> const TargetGroup& {
    if (index >= groups.size()) {
      throw eng::ContentError("target cell " + CellText::Quoted(row.target) + ": no group " +
                              std::to_string(index));
    }
    return groups[index];
  };
  eng::GameObject* innerObject = RouletteSmall.get();
  if (innerObject) innerObject->setActive(false);
  fillRing(*this, group(outerGroup), radius, slots, slotCount, false, row.target);
  if (row.position == 2) {
    if (eng::CircleCollider2D* disc = collider()) disc->setEnabled(false);
    if (innerObject) innerObject->setActive(true);
    Roulette* inner = innerObject ? innerObject->getComponent<Roulette>() : nullptr;
    if (!inner) {
      throw eng::ContentError("stage row " + std::to_string(level) +
                              " fills the inner ring, but the wheel has no inner wheel");
    }
    slots = GetIndexRandomNum(0, 12);
    inner->transform().setLocalRotation(0.0f);
    fillRing(*inner, group(innerGroup), smallradius, slots, slotCount, true, row.target);
  }
  if (alignInner && innerObject) innerObject->transform().setPosition(transform().position());
}

void Roulette::InitNormolLevel(std::int32_t level) {
  fillShuffledRings(level, 0, 2, true);
}

void Roulette::InitBossLevel(std::int32_t level) {
  fillShuffledRings(level, 1, 3, false);
}

void Roulette::InitCrazyLevel(std::int32_t level) {
  const DataClass::Specialstagetable& row = specialRow(level);
  const std::vector<TargetGroup> groups = TargesList(row.target);
  const auto ringSize = [&](std::size_t index) {
    if (index >= groups.size()) {
      throw eng::ContentError("target cell " + CellText::Quoted(row.target) + ": no group " +
                              std::to_string(index));
    }
    std::int32_t n = 0;
    for (std::int32_t kind = 1; kind <= 5; ++kind) {
      const std::int32_t count = TableCells::CountOf(groups[index], kind);
      if (count < 0) {
        throw eng::ContentError("target cell " + CellText::Quoted(row.target) + ": group " +
                                std::to_string(index) + " lacks kind " + std::to_string(kind));
      }
      n += count;
    }
    return n;
  };
  const std::int32_t outerCount = ringSize(0);
  CrazyBottleNum = outerCount;
  transform().setLocalRotation(0.0f);
  fillRing(*this, groups[0], radius, {}, outerCount, false, row.target);
  if (row.position == 2) {
    if (eng::CircleCollider2D* disc = collider()) disc->setEnabled(false);
    eng::GameObject* innerObject = RouletteSmall.get();
    if (innerObject) innerObject->setActive(true);
    Roulette* inner = innerObject ? innerObject->getComponent<Roulette>() : nullptr;
    if (!inner) {
      throw eng::ContentError("special row " + std::to_string(level) +
                              " fills the inner ring, but the wheel has no inner wheel");
    }
    const std::int32_t innerCount = ringSize(1);
    CrazyBottleNum = innerCount;
    inner->transform().setLocalRotation(0.0f);
    fillRing(*inner, groups[1], smallradius, {}, innerCount, true, row.target);
  }
}

void Roulette::InitHappyLevel(std::int32_t level) {
  const DataClass::Specialstagetable& row = specialRow(level);
  HappyLevel = true;
  const std::vector<TargetGroup> groups = TargesList(row.target);
  const std::int32_t bottles = TableCells::CountOf(groups[0], 1);
  if (bottles < 0) {
    throw eng::ContentError("target cell " + CellText::Quoted(row.target) +
                            ": group 0 lacks kind 1 (the number of thrown bottles)");
  }
  CrazyBottleNum = bottles + 1;
  setDiscShown(false);
  bottleNum = 0;
  ThrowBottle();
}

void Roulette::InitDoubleGunLevel(std::int32_t) {
  HappyLevel = true;
  if (GameInstance* state = GameInstance::instance.get()) state->isDoubleGunGame = true;
  // The rules show the two fire buttons and make the two guns.
  if (GameRule* rules = gameRule.get()) {
    rules->InitDoubleGun();
  } else {
    eng::Log::warning("Roulette.InitDoubleGunLevel: no GameRule linked to make the guns");
  }
  setDiscShown(false);
  bottleNum = -1;
  SetDoubleGunTag();
}

// ---- clearing and counting ----

void Roulette::CleanAllChild() {
  eng::Engine& engine = eng::engine();
  const auto clear = [&engine](eng::Transform& wheel) {
    const std::vector<eng::Transform*> children = wheel.children();
    for (eng::Transform* child : children) engine.destroy(&child->gameObject());
  };
  clear(transform());
  if (eng::GameObject* inner = RouletteSmall.get()) clear(inner->transform());
}

std::int32_t Roulette::TargetCount() const {
  if (HappyLevel) {
    const GameInstance* state = GameInstance::instance.get();
    return state && state->isDoubleGunGame ? -1 : CrazyBottleNum;
  }
  std::int32_t count = transform().childCount();
  if (const eng::GameObject* inner = RouletteSmall.get()) count += inner->transform().childCount();
  return count;
}

// ---- raising, lowering, speed props ----

void Roulette::MoveToTopAnim() {
  if (eng::GameObject* inner = RouletteSmall.get()) {
    eng::tween::moveY(inner->transform(), kRaisedHeight, 1.0f);
  }
  eng::tween::moveY(transform(), kRaisedHeight, 1.0f).onComplete([this] { isMoveToTop = true; });
}

void Roulette::MoveBackAnim() {
  if (!isMoveToTop) return;
  eng::Ref<eng::GameObject> innerRef = RouletteSmall;
  if (eng::GameObject* inner = innerRef.get()) {
    inner->transform().setPosition(transform().position());
    eng::tween::moveY(inner->transform(), kRestHeight, 1.0f);
  }
  eng::tween::moveY(transform(), kRestHeight, 1.0f).onComplete([this, innerRef] {
    isMoveToTop = false;
    if (eng::GameObject* inner = innerRef.get()) {
      inner->transform().setPosition(transform().position());
    }
  });
}

void Roulette::PropFast() {
  speedchang = 2.0f;
  if (smallRou) smallRou->speedchang = 2.0f;
}

void Roulette::PropSlow() {
  speedchang = 0.5f;
  if (smallRou) smallRou->speedchang = 0.5f;
  if (sprite) sprite->sprite = iceBigRou;
  if (smallRou && smallRou->sprite) smallRou->sprite->sprite = iceSmallRou;
  if (IceBgsprite) eng::tween::fade(*IceBgsprite, 1.0f, 0.5f);
}

void Roulette::ResetProp() {
  if (sprite) sprite->sprite = normeBigRou;
  if (smallRou && smallRou->sprite) smallRou->sprite->sprite = normeSmallRou;
  speedchang = 1.0f;
  if (smallRou) smallRou->speedchang = 1.0f;
  if (IceBgsprite) eng::tween::fade(*IceBgsprite, 0.0f, 0.5f);
}

// ---- draws ----

float Roulette::GetRotationSpeed() {
  return eng::engine().random().range(minRotationSpeed, maxRotationSpeed);
}

float Roulette::GetRotationTime() {
  return eng::engine().random().range(minRotationTime, maxRotationTime);
}

std::vector<std::int32_t> Roulette::GetIndexRandomNum(std::int32_t minValue,
                                                      std::int32_t maxValue) {
  const std::int32_t n = std::abs(maxValue - minValue);
  std::vector<std::int32_t> candidates(static_cast<std::size_t>(n), 0);
  if (maxValue > minValue) {
    for (std::int32_t i = 0; i < n; ++i) candidates[static_cast<std::size_t>(i)] = minValue + i;
  }
  std::vector<std::int32_t> result(static_cast<std::size_t>(n), 0);
  // The engine's generator rather than a clock-seeded one, so that a seeded run lays out the
  // same level again. The draw excludes the last open candidate, as the layouts always had.
  eng::Random& random = eng::engine().random();
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t last = n - 1 - i;
    const std::int32_t r = random.range(0, last);
    result[static_cast<std::size_t>(i)] = candidates[static_cast<std::size_t>(r)];
    candidates[static_cast<std::size_t>(r)] = candidates[static_cast<std::size_t>(last)];
  }
  return result;
}

// ---- cell formats and templates ----

std::vector<Roulette::TargetGroup> Roulette::TargesList(const std::string& targetJson) {
  return TableCells::TargesList(targetJson);
}

eng::GameObject* Roulette::SwitchBottle(std::int32_t type) {
  static const std::array<const char*, 7> kTemplates = {
      "Prefab/Bottle/Bottle",    "Prefab/Bottle 1/Bottle1", "Prefab/Bottle 2/Bottle2",
      "Prefab/Bottle 3/Bottle3", "Prefab/Bottle 4/Bottle4", "Prefab/Bottle 5/Bottle5",
      "Prefab/Bottle 6/Bottle6"};
  if (type < 1 || type > 7) return nullptr;
  return eng::engine().instantiate(kTemplates[static_cast<std::size_t>(type - 1)]);
}

std::int32_t Roulette::ItemPostion(const std::string& targetJson) {
  const std::int32_t entries = TableCells::HittedItemCount(targetJson);
  // A count carried over from a double-gun level with a longer list starts again at 1 too:
  // counting on from past this list's end would only reach kinds without a template.
  if (nextIndex == entries - 1 || (entries >= 2 && nextIndex > entries - 1)) {
    nextIndex = 1;
    return 1;
  }
  return ++nextIndex;
}

std::string Roulette::SwitchDoubleTag(std::int32_t item) {
  if (item < 0 || item > 7) return {};
  return item == 0 ? "Prefab/ThrowThing/Target"
                   : "Prefab/ThrowThing/Target " + std::to_string(item);
}

// ---- thrown objects and hit reactions ----

void Roulette::ThrowBottle() {
  eng::Engine& engine = eng::engine();
  if (bottleNum < CrazyBottleNum - 1) {
    // xmin, xmax; ymin, ymax
    const std::array<float, 4> power =
        TableCells::PowerRanges(specialRow(currentSpecialRow()).power);
    Throwbottle::Throw(transform(), "Prefab/Bottle/Bottle_center", [&power, &engine] {
      eng::Random& random = engine.random();
      const float across = random.range(power[0], power[1]);
      return glm::vec2(across, random.range(power[2], power[3]));
    });
    ++bottleNum;
  } else if (bottleNum == CrazyBottleNum - 1) {
    Bowi = engine.instantiate("Prefab/Bowi");
    ++bottleNum;
    beforeBowi();
  }
}

void Roulette::BowiBreak() {
  eng::GameObject* bowi = Bowi.get();
  if (!bowi) return;
  if (BowiControl* control = bowi->getComponent<BowiControl>()) control->StopDown();
}

void Roulette::SetDoubleGunTag() {
  eng::engine().invoke(this, "DoubleGunTag", 0.5f);
}

void Roulette::DoubleGunTag() {
  if (gameRule && !gameRule->isGameing) return;
  eng::Engine& engine = eng::engine();
  const std::int32_t rowIndex = currentSpecialRow();
  const DataClass::Specialstagetable& row = specialRow(rowIndex);
  if (row.weaponCoefficient == 0) {
    throw eng::ContentError("special row " + std::to_string(rowIndex) + ": weaponCoefficient is 0");
  }
  const std::int32_t kind = ItemPostion(row.hittedItem);
  const std::string path = SwitchDoubleTag(kind);
  if (path.empty()) {
    throw eng::ContentError("hittedItem cell " + CellText::Quoted(row.hittedItem) +
                            ": double-gun kind " + std::to_string(kind) + " has no template");
  }
  eng::GameObject* target = engine.instantiate(path, &transform());
  // Below the screen: it rises into view by itself.
  target->transform().setPosition({0.0f, -11.0f, 0.0f});
  if (PlayController* player = controller.get()) player->SetDoubleGunTag(target);
  if (DoubleGunTarget* life = target->getComponent<DoubleGunTarget>()) {
    const std::int32_t hits = row.healthy / row.weaponCoefficient;
    life->life = hits;
    life->hitTimes = hits;
    life->hitLife = row.weaponCoefficient;
  }
  target->setActive(true);
  eng::Random& random = engine.random();
  target->transform().setRotation(static_cast<float>(random.range(30, 90)));
  if (auto* body = target->getComponent<eng::Rigidbody2D>()) {
    body->setAngularVelocity(static_cast<float>(random.range(-300, 300)));
  }
}

void Roulette::targetHit(Events::HitTargetEvent&) {
  bounce();
}

void Roulette::bounce() {
  if (isDoAnim) return;
  isDoAnim = true;
  const float y = transform().position().y;
  eng::tween::moveY(transform(), y + 0.2f, 0.1f)
      .setEase(eng::Ease::InCubic)
      .setLoops(2, eng::LoopType::Yoyo)
      .onComplete([this] { isDoAnim = false; });
}

// ---- layout tools ----

void Roulette::MakeCircle(std::int32_t Length) {
  eng::Engine& engine = eng::engine();
  eng::GameObject* markers = findIncludingInactive("ControlPartent");
  if (!markers) throw eng::ContentError("Roulette.MakeCircle: no scene object \"ControlPartent\"");
  // This wheel's own targets only: the inner wheel is laid out on its own.
  const std::vector<eng::Transform*> children = transform().children();
  for (eng::Transform* child : children) engine.destroy(&child->gameObject());
  for (std::int32_t i = 0; i < Length; ++i) {
    eng::GameObject* marker = engine.instantiate(BottleControl);
    placeInSlot(*marker, markers->transform(), radius, Length, i);
  }
}

void Roulette::AddTarget(std::int32_t type) {
  if (type != 0) return;
  eng::GameObject* target = eng::engine().instantiate("Prefab/Bottle/Bottle");
  target->transform().setParent(&transform(), true);
}

void Roulette::Clean() {
  // At the end of the frame rather than at once: this may run inside a hook.
  eng::Engine& engine = eng::engine();
  for (const auto& o : engine.objects()) {
    if (o->compareTag("BottleControl")) engine.destroy(o.get());
  }
}

void Roulette::reflect(eng::TypeBuilder<Roulette>& t) {
  t.field("radius", &Roulette::radius)
      .field("smallradius", &Roulette::smallradius)
      .field("HappyLevel", &Roulette::HappyLevel)
      .field("targetPrefab", &Roulette::targetPrefab)
      .field("BottleControl", &Roulette::BottleControl)
      .field("RouletteSmall", &Roulette::RouletteSmall)
      .field("complexRotation", &Roulette::complexRotation)
      .field("angularVelocity", &Roulette::angularVelocity)
      .field("minRotationSpeed", &Roulette::minRotationSpeed)
      .field("maxRotationSpeed", &Roulette::maxRotationSpeed)
      .field("minRotationTime", &Roulette::minRotationTime)
      .field("maxRotationTime", &Roulette::maxRotationTime)
      .field("maxAcceleration", &Roulette::maxAcceleration)
      .field("TargetDatas", &Roulette::TargetDatas)
      .field("actualRotationTime", &Roulette::actualRotationTime)
      .field("thisRotationTime", &Roulette::thisRotationTime)
      .field("rotationSpeed", &Roulette::rotationSpeed)
      .field("targetRotationSpeed", &Roulette::targetRotationSpeed)
      .field("isDoAnim", &Roulette::isDoAnim)
      .field("bottleNum", &Roulette::bottleNum)
      .field("GameIsStart", &Roulette::GameIsStart)
      .field("SpaceCount", &Roulette::SpaceCount)
      .field("CrazyBottleNum", &Roulette::CrazyBottleNum)
      .field("isMoveToTop", &Roulette::isMoveToTop)
      .field("sprite", &Roulette::sprite)
      .field("IceBgsprite", &Roulette::IceBgsprite)
      .field("speedchang", &Roulette::speedchang)
      .field("controller", &Roulette::controller)
      .field("gameRule", &Roulette::gameRule)
      .field("light", &Roulette::light)
      .field("normeBigRou", &Roulette::normeBigRou)
      .field("normeSmallRou", &Roulette::normeSmallRou)
      .field("iceBigRou", &Roulette::iceBigRou)
      .field("iceSmallRou", &Roulette::iceSmallRou)
      .field("nextIndex", &Roulette::nextIndex)
      .field("sparkPrefab", &Roulette::sparkPrefab)
      .field("m_type", &Roulette::m_type)
      .field("Circleradius", &Roulette::Circleradius)
      .op("CleanAllChild", &Roulette::CleanAllChild)
      .op("MoveToTopAnim", &Roulette::MoveToTopAnim)
      .op("MoveBackAnim", &Roulette::MoveBackAnim)
      .op("PropFast", &Roulette::PropFast)
      .op("PropSlow", &Roulette::PropSlow)
      .op("ResetProp", &Roulette::ResetProp)
      .op("ThrowBottle", &Roulette::ThrowBottle)
      .op("BowiBreak", &Roulette::BowiBreak)
      .op("SetDoubleGunTag", &Roulette::SetDoubleGunTag)
      .op("DoubleGunTag", &Roulette::DoubleGunTag)
      .op("bounce", &Roulette::bounce)
      .op("Clean", &Roulette::Clean);
}
