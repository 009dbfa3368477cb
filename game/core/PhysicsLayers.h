#pragma once

namespace eng {
class Engine;
}

// The game's physics layers, as the templates and scenes number them.
namespace PhysicsLayers {

// Bullets, which do not meet each other.
inline constexpr int Bullets = 8;
// Bottles thrown into the screen from beyond its sides.
inline constexpr int Thrown = 9;
// The screen's borders, which keep shells and the double-gun target in view.
inline constexpr int Borders = 10;

// Thrown bottles start outside the borders and must fly in through them.
void Apply(eng::Engine& engine);

}  // namespace PhysicsLayers
