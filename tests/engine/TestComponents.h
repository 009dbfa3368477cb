#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace enginetest {

// Everything the test components see, in order, as "<object>.<hook>".
inline std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

class Recorder : public eng::Component {
 public:
  std::string label;
  bool throwInUpdate = false;
  int updates = 0;
  int calls = 0;
  eng::Ref<eng::GameObject> target;
  eng::Ref<Recorder> peer;

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    note("update");
    if (throwInUpdate) throw std::runtime_error("boom in " + label);
  }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void Ping() {
    ++calls;
    note("Ping");
  }
  void Fail() { throw std::runtime_error("Fail called"); }

  static void reflect(eng::TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label)
        .field("throwInUpdate", &Recorder::throwInUpdate)
        .field("target", &Recorder::target)
        .field("peer", &Recorder::peer)
        .op("Ping", &Recorder::Ping)
        .op("Fail", &Recorder::Fail);
  }

 private:
  void note(const char* hook) {
    journal().push_back((label.empty() ? gameObject().name : label) + "." + hook);
  }
};

class Stats : public eng::Component {
 public:
  int hp = 3;
  float speed = 1.5f;
  std::string title = "none";
  glm::vec3 offset{0.0f};
  eng::Color tint;
  std::vector<int> steps;

  static void reflect(eng::TypeBuilder<Stats>& t) {
    t.field("hp", &Stats::hp)
        .field("speed", &Stats::speed)
        .field("title", &Stats::title)
        .field("offset", &Stats::offset)
        .field("tint", &Stats::tint)
        .field("steps", &Stats::steps);
  }
};

inline void registerTestTypes() {
  eng::TypeRegistry::registerType<Recorder>("Recorder");
  eng::TypeRegistry::registerType<Stats>("Stats");
}

// An engine with the test types, a clean journal and a 120 Hz tick.
struct EngineFixture {
  EngineFixture() {
    registerTestTypes();
    journal().clear();
    engine.setTargetFrameRate(120);
  }
  eng::Engine engine;
};

}  // namespace enginetest
