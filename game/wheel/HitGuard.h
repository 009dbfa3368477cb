#pragma once

#include <cstdint>

namespace eng {
class GameObject;
}

// The per-shot hit guard of a target. A volley of bullets fired at once (the shotgun's fan)
// counts once on each target until the next shot is fired; a rifle bullet (`type` 1) and each
// bullet of a burst (M16, Thomson gun), which leave one after another, go through and always
// count. Without this a shotgun volley would strip every layer of a boss bottle at once.
namespace HitGuard {

// The bullet's `type`; 0 when the object carries no bullet component.
std::int32_t BulletType(const eng::GameObject& bullet);

// Whether a contact with `bullet` counts; updates the guard for the rest of the shot.
bool Admit(bool& isNotHitOn, const eng::GameObject& bullet);

}  // namespace HitGuard
