#pragma once

#include <cstdint>

namespace eng {

// The steps of one tick, in the order the engine runs them. This enum and Engine::tick are
// the one place the frame order is written down.
enum class Phase {
  Arrivals,   // before the tick begins (the frame count still the last tick's): what reaches
              // the app between ticks and is no touch, such as a focus change
  Input,      // touches and pointer for this tick
  Physics,    // the physics step (bodies moved through transforms are swept)
  Contacts,   // contacts collected during the step, delivered to both sides
  Update,     // start (once) then update of every enabled component
  Timers,     // delayed calls, then timed routines
  Tweens,     // tweens advance and complete
  Animators,  // animator states and clips
  Late,       // camera view enter/leave, UI layout
};

constexpr int kPhaseCount = static_cast<int>(Phase::Late) + 1;

// A set of phases, one bit each.
using Phases = std::uint32_t;
constexpr Phases phaseBit(Phase p) {
  return Phases{1} << static_cast<int>(p);
}
constexpr Phases kEveryPhase = (Phases{1} << kPhaseCount) - 1;

class Engine;

// An engine service that runs in some phases of the tick (physics, tweens, input, ...).
class System {
 public:
  virtual ~System() = default;
  virtual void step(Phase phase) = 0;
  // The phases step() has anything to do in, asked once as the system is added: the tick
  // calls it in those only.
  virtual Phases phases() const { return kEveryPhase; }
  // Called after the old scene's objects are gone and before the new scene is built
  // (Engine::sceneName() already names the new one).
  virtual void sceneChanged() {}
  // The game was paused or resumed (Engine::setPaused).
  virtual void pausedChanged(bool) {}
};

}  // namespace eng
