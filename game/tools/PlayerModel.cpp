#include "game/tools/PlayerModel.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/weapons/GunBase.h"
#include "game/wheel/Roulette.h"
#include "game/wheel/Target.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTicksPerSecond = 120.0;
constexpr double kHalfTick = 0.5 / kTicksPerSecond;

// An angle step folded into [-180, 180): how far a wheel turned between two looks.
double wrapStep(double degrees) {
  return degrees - 360.0 * std::floor((degrees + 180.0) / 360.0);
}

double degreesOf(glm::vec2 v) {
  return std::atan2(v.y, v.x) * 180.0 / kPi;
}

const GunBase* playerGun() {
  eng::GameObject* o = eng::engine().find("PlayController");
  const PlayController* controller = o ? o->getComponent<PlayController>() : nullptr;
  return controller ? controller->gunShoot.get() : nullptr;
}

glm::vec2 muzzleOf(const GunBase& gun) {
  const eng::GameObject* muzzle = gun.bulletFireTransform.get();
  const glm::vec3 at = muzzle ? muzzle->transform().position() : gun.transform().position();
  return {at.x, at.y};
}

bool isLiveTarget(const eng::GameObject& o) {
  return o.activeInHierarchy() && !o.isDestroyQueued() && o.compareTag("Destroyable");
}

}  // namespace

PlayerModel::PlayerModel(PlayerSkill skill) : skill_(std::move(skill)) {}

void PlayerModel::forget() {
  seen_.clear();
  tapAt_.reset();
  aimed_.clear();
  nextFree_ = 0;
  wheel_ = {};
}

void PlayerModel::holdUntil(std::int64_t tick) {
  nextFree_ = std::max(nextFree_, tick);
}

void PlayerModel::look(std::int64_t now, const Roulette& wheel) {
  const Roulette* inner = wheel.smallRou.get();
  const bool innerShown = inner && inner->gameObject().activeInHierarchy();
  if (wheel.id() != wheel_ || innerShown != innerShown_ ||
      (!seen_.empty() && seen_.back().tick != now - 1)) {
    seen_.clear();
  }
  wheel_ = wheel.id();
  innerShown_ = innerShown;
  seen_.push_back(
      {now, wheel.transform().rotation(), innerShown ? inner->transform().rotation() : 0.0f});
  const std::size_t keep = static_cast<std::size_t>(std::lround(skill_.viewTime * 120.0f)) + 1;
  if (seen_.size() > keep) seen_.erase(seen_.begin(), seen_.end() - static_cast<long>(keep));
  // The bullets in the air show how fast this gun's bullets fly.
  if (const eng::GameObject* bullet = eng::engine().findWithTag("Bullet")) {
    if (const auto* body = bullet->getComponent<eng::Rigidbody2D>()) {
      const float speed = glm::length(body->velocity());
      if (speed > 10.0f) bulletSpeed_ = speed;
    }
  }
}

std::optional<float> PlayerModel::turnRate(bool inner) const {
  const std::size_t want = static_cast<std::size_t>(std::lround(skill_.viewTime * 120.0f)) + 1;
  if (seen_.size() < want) return std::nullopt;
  double turned = 0.0;
  for (std::size_t i = 1; i < seen_.size(); ++i) {
    turned += inner ? wrapStep(seen_[i].inner - seen_[i - 1].inner)
                    : wrapStep(seen_[i].outer - seen_[i - 1].outer);
  }
  return static_cast<float>(turned * kTicksPerSecond / static_cast<double>(seen_.size() - 1));
}

int PlayerModel::shotsAimedAt(eng::ObjectId target, std::int64_t now) const {
  return static_cast<int>(std::count_if(aimed_.begin(), aimed_.end(), [&](const Aimed& a) {
    return a.target == target && a.until >= now;
  }));
}

std::optional<PlayerModel::Plan> PlayerModel::planWheel(std::int64_t now, const Roulette& wheel) {
  const GunBase* gun = playerGun();
  if (!gun) return std::nullopt;
  const glm::vec2 muzzle = muzzleOf(*gun);
  const glm::vec3 up3 = gun->transform().up();
  const glm::vec3 right3 = gun->transform().right();
  const glm::vec2 up{up3.x, up3.y};
  const glm::vec2 right{right3.x, right3.y};
  const double rightAngle = degreesOf(right);
  const double soonest = std::max(static_cast<double>(skill_.decisionTime),
                                  static_cast<double>(nextFree_ - now) / kTicksPerSecond) -
                         kHalfTick;
  std::optional<Plan> best;
  const auto consider = [&](const Roulette& ring, bool inner) {
    const std::optional<float> rate = turnRate(inner);
    if (!rate) return;
    const glm::vec3 c3 = ring.transform().position();
    const glm::vec2 centre{c3.x, c3.y};
    const double side = glm::dot(centre - muzzle, right);
    const double ahead = glm::dot(centre - muzzle, up);
    for (const eng::Transform* child : ring.transform().children()) {
      const eng::GameObject& o = child->gameObject();
      if (!isLiveTarget(o)) continue;
      const Target* target = o.getComponent<Target>();
      if (!target) continue;
      const glm::vec3 p3 = child->position();
      const glm::vec2 offset = glm::vec2{p3.x, p3.y} - centre;
      const double r = glm::length(offset);
      if (r < 0.1 || std::abs(side) >= r) continue;
      // Of the two places where the target's circle crosses the gun's line, the near one: the
      // far one is behind the wheel.
      const double beta = std::acos(-side / r) * 180.0 / kPi;
      const double meet = rightAngle - beta;
      // The bullet meets the bottle's outer end, which faces the gun when it comes in line.
      const auto* box = o.getComponent<eng::BoxCollider2D>();
      const double reach = r + (box ? 0.5 * box->size.y : 0.0);
      const double along = ahead - reach * std::sin(beta * kPi / 180.0);
      if (along <= 0.0) continue;
      const double at = degreesOf(offset);
      double arrive = 0.0;
      if (std::abs(*rate) < 1.0f) {
        if (std::abs(wrapStep(meet - at)) > 1.0) continue;  // a still wheel: only what is in line
      } else {
        const double toGo = *rate > 0.0f ? meet - at : at - meet;
        arrive = (toGo - 360.0 * std::floor(toGo / 360.0)) / std::abs(*rate);
      }
      const double flight = along / bulletSpeed_ + kFireTicks / kTicksPerSecond;
      const double tapIn = arrive - flight;
      if (tapIn < soonest) continue;
      if (shotsAimedAt(o.id(), now) >= std::max(1, target->TargetType)) continue;
      if (!best || tapIn < best->tapIn) best = Plan{tapIn, o.id(), arrive};
    }
  };
  consider(wheel, false);
  if (innerShown_) consider(*wheel.smallRou.get(), true);
  return best;
}

std::optional<PlayerModel::Plan> PlayerModel::planThrown(const Roulette& wheel) {
  const GunBase* gun = playerGun();
  if (!gun) return std::nullopt;
  const glm::vec2 muzzle = muzzleOf(*gun);
  for (const eng::Transform* child : wheel.transform().children()) {
    const eng::GameObject& o = child->gameObject();
    const auto* body = o.getComponent<eng::Rigidbody2D>();
    if (!body || !isLiveTarget(o)) continue;
    const glm::vec3 at = child->position();
    if (at.y < muzzle.y + 2.0f) continue;
    // A bottle in flight is met where it will be once the decision is made and the bullet has
    // climbed to it.
    const double lead =
        skill_.decisionTime + (at.y - muzzle.y) / bulletSpeed_ + kFireTicks / kTicksPerSecond;
    const double x = at.x + body->velocity().x * lead;
    if (std::abs(x - muzzle.x) < 0.12) return Plan{skill_.decisionTime, o.id(), lead};
  }
  return std::nullopt;
}

bool PlayerModel::step(std::int64_t now) {
  eng::GameObject* ruleObject = eng::engine().find("GameRule");
  const GameRule* rule = ruleObject ? ruleObject->getComponent<GameRule>() : nullptr;
  const Roulette* wheel = rule ? rule->roulette.get() : nullptr;
  if (!wheel) return false;
  look(now, *wheel);
  std::erase_if(aimed_, [&](const Aimed& a) { return a.until < now; });
  if (tapAt_) {
    if (*tapAt_ > now + 1) return false;
    tapAt_.reset();
    return true;
  }
  const std::int64_t decision = std::llround(skill_.decisionTime * kTicksPerSecond);
  if (wheel->HappyLevel && now + decision < nextFree_) return false;
  const std::optional<Plan> plan = wheel->HappyLevel ? planThrown(*wheel) : planWheel(now, *wheel);
  if (!plan || plan->tapIn > skill_.decisionTime + kHalfTick) return false;
  std::normal_distribution<double> error(skill_.timingBias, skill_.timingSd);
  const double tapIn = plan->tapIn + error(random_);
  const std::int64_t at =
      std::max<std::int64_t>(now + 1, now + std::llround(tapIn * kTicksPerSecond));
  nextFree_ = at + std::llround(skill_.tapInterval * kTicksPerSecond);
  // Until the bullet has surely got there, the target counts as taken by this shot.
  aimed_.push_back({plan->target, now + std::llround(plan->arriveIn * kTicksPerSecond) + 30});
  if (at <= now + 1) return true;
  tapAt_ = at;
  return false;
}
