#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameTypes.h"
#include "game/core/DateManager.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GunShootEvent.h"
#include "game/core/events/HitTargetEvent.h"
#include "game/core/events/PropEvent.h"
#include "game/core/events/ShowGiftEvent.h"
#include "game/wheel/Roulette.h"

namespace wheeltest {

inline DataClass::Stagetable stage(int type, int position, std::string spin, std::string target) {
  DataClass::Stagetable row;
  row.type = type;
  row.position = position;
  row.spinRateAndOritation = std::move(spin);
  row.target = std::move(target);
  return row;
}

inline DataClass::Specialstagetable special(int type, int position, std::string target,
                                            std::string power = "3,6;8,12") {
  DataClass::Specialstagetable row;
  row.type = type;
  row.position = position;
  row.target = std::move(target);
  row.power = std::move(power);
  return row;
}

inline const std::string kCalmSpin = "1,2,1,2|-2,-1,1,2";

// Everything the wheel and its targets report on the bus, as short lines in order.
class BusRecorder {
 public:
  BusRecorder() {
    listen(Events::BottleBreakEvent::TYPE, [this](Events::Event& e) {
      const auto& b = static_cast<Events::BottleBreakEvent&>(e);
      lines.push_back(std::string("BottleBreak(") + (b.isHit ? "true" : "false") + ")");
    });
    listen(Events::HitTargetEvent::TYPE, [this](Events::Event& e) {
      const auto& h = static_cast<Events::HitTargetEvent&>(e);
      lines.push_back("HitTarget(" + std::to_string(h.score) + "," + std::to_string(h.type) + ")");
    });
    listen(Events::ShowGiftEvent::TYPE, [this](Events::Event&) { lines.push_back("ShowGift"); });
    listen(Events::PropEvent::TYPE, [this](Events::Event& e) {
      lines.push_back("Prop(" + std::to_string(static_cast<Events::PropEvent&>(e).type) + ")");
    });
  }
  ~BusRecorder() {
    for (const auto& [type, listener] : listeners_) {
      Events::GameEvents::RemoveListener(type, listener);
    }
  }
  BusRecorder(const BusRecorder&) = delete;
  BusRecorder& operator=(const BusRecorder&) = delete;

  std::vector<std::string> take() { return std::exchange(lines, {}); }
  std::vector<std::string> lines;

 private:
  void listen(const std::string& type, std::function<void(Events::Event&)> fn) {
    auto listener = Events::EventListener::make(this, "recorder:" + type, std::move(fn));
    Events::GameEvents::AddListener(type, listener);
    listeners_.emplace_back(type, listener);
  }
  std::vector<std::pair<std::string, Events::EventListener>> listeners_;
};

class WheelFixture : public ::testing::Test {
 protected:
  WheelFixture() {
    eng::AppOptions options;
    options.headless = true;
    eng::installAllModules(engine, options);
    registerGameTypes();
    engine.setTargetFrameRate(120);
    engine.random().seed(20261222);
  }

  // The wheel from its template, with the tables given; ticks once so that both wheels start.
  Roulette* makeWheel(std::vector<DataClass::Stagetable> stages,
                      std::vector<DataClass::Specialstagetable> specials = {}) {
    eng::GameObject* object = engine.instantiate("Prefab/Wheel/Roulette");
    Roulette* wheel = object->getComponent<Roulette>();
    wheel->date.stagetables = std::move(stages);
    wheel->date.specialstables = std::move(specials);
    engine.tick();
    return wheel;
  }

  // Removes a wheel with its inner wheel and frost overlay, so the next one is alone.
  void dropWheel(Roulette* wheel) {
    eng::GameObject* small = wheel->RouletteSmall.get();
    eng::SpriteRenderer* ice = wheel->IceBgsprite.get();
    engine.destroyImmediate(&wheel->gameObject());
    if (small) engine.destroyImmediate(small);
    if (ice) engine.destroyImmediate(&ice->gameObject());
  }

  static Roulette& inner(Roulette& wheel) { return *wheel.smallRou; }

  // Local angle of a target on its ring, 0..360, counter-clockwise from straight up.
  static float slotAngle(const eng::GameObject& target) {
    const glm::vec3 p = target.transform().localPosition();
    float deg = std::atan2(-p.x, p.y) * 180.0f / 3.14159265f;
    if (deg < -0.01f) deg += 360.0f;
    return deg;
  }

  std::vector<eng::GameObject*> childrenOf(eng::GameObject& wheel) {
    std::vector<eng::GameObject*> out;
    for (eng::Transform* t : wheel.transform().children()) out.push_back(&t->gameObject());
    return out;
  }

  eng::Engine engine;
};

}  // namespace wheeltest
