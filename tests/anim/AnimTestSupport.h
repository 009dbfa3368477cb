#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"

namespace animtest {

// What the test components and behaviours saw, in order.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Receives animation events on the animator's object.
class Listener : public eng::Component {
 public:
  int opened = 0;
  int ticks = 0;
  void Opened() {
    ++opened;
    journal().push_back("Opened");
  }
  void Tick() {
    ++ticks;
    journal().push_back("Tick");
  }
  void Fail() { throw std::runtime_error("event handler failed"); }
  void JumpToIdle() {
    journal().push_back("JumpToIdle");
    gameObject().getComponent<eng::Animator>()->play("Idle");
  }

  static void reflect(eng::TypeBuilder<Listener>& t) {
    t.op("Opened", &Listener::Opened)
        .op("Tick", &Listener::Tick)
        .op("Fail", &Listener::Fail)
        .op("JumpToIdle", &Listener::JumpToIdle);
  }
};

// A second receiver with one of the same operations, to see who an event reaches.
class OtherListener : public eng::Component {
 public:
  int ticks = 0;
  void Tick() {
    ++ticks;
    journal().push_back("OtherTick");
  }
  static void reflect(eng::TypeBuilder<OtherListener>& t) { t.op("Tick", &OtherListener::Tick); }
};

// Writes "enter <label>" and "exit <label>"; counts its own entries, per animator.
class JournalBehaviour : public eng::StateMachineBehaviour {
 public:
  std::string label;
  int entered = 0;
  void onStateEnter(eng::Animator& a) override {
    ++entered;
    journal().push_back("enter " + label + " (" + a.currentStateName() + ")");
  }
  void onStateExit(eng::Animator& a) override {
    journal().push_back("exit " + label + " (" + a.currentStateName() + ")");
  }
  static void reflect(eng::TypeBuilder<JournalBehaviour>& t) {
    t.field("label", &JournalBehaviour::label);
  }
};

// Ends a request flag as soon as its state is entered, the way the HUD's combo state does.
class ClearRequest : public eng::StateMachineBehaviour {
 public:
  void onStateEnter(eng::Animator& a) override { a.setBool("Request", false); }
};

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    eng::TypeRegistry::registerType<Listener>("AnimTestListener");
    eng::TypeRegistry::registerType<OtherListener>("AnimTestOtherListener");
    eng::StateMachineBehaviour::registerType<JournalBehaviour>("AnimTestJournal");
    eng::StateMachineBehaviour::registerType<ClearRequest>("AnimTestClearRequest");
    journal().clear();
    engine.setTargetFrameRate(120);
    eng::installAnimationModule(engine);
    static std::atomic<int> serial{0};
    root = std::filesystem::temp_directory_path() /
           ("anim_tests_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(root / "Animators");
    engine.resources().addRoot(root, true);
  }
  ~AnimatorTest() override { std::filesystem::remove_all(root); }

  // Animators/<name>.json in this test's own asset root.
  void writeController(const std::string& name, const std::string& json) {
    std::ofstream(root / "Animators" / (name + ".json")) << json;
  }

  // An object with a Listener and an Animator bound to Animators/<name>.
  eng::Animator& makeAnimator(const std::string& name, const std::string& objectName = "Hud") {
    eng::GameObject* o = engine.createObject(objectName);
    o->addComponent<Listener>();
    auto* a = o->addComponent<eng::Animator>();
    a->setController("Animators/" + name);
    return *a;
  }

  eng::LogCapture log;
  eng::Engine engine;
  std::filesystem::path root;
};

}  // namespace animtest
