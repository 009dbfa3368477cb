#include "game/weapons/pointerCtrl.h"

#include <cmath>
#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/weapons/PreFrameRaycast.h"

void pointerCtrl::start() {
  lRenderer = gameObject().getComponent<eng::LineRenderer>();
  raycast = gameObject().getComponent<PreFrameRaycast>();
}

void pointerCtrl::update() {
  eng::LineRenderer* line = lRenderer.get();
  if (line) line->material.mainTextureOffset.x += eng::time().deltaTime * aniDir * scrollSpeed;
  const glm::vec3 from = transform().position();
  if (line) line->setPosition(0, from);

  PreFrameRaycast* cast = raycast.get();
  if (!cast) {
    eng::Log::warning("raycast is null");
    return;
  }
  // Cast again now: the gun may have turned since the ray's own pass this frame, and the line
  // must show where a shot fired at this moment goes.
  cast->Cast();
  const eng::RaycastHit2D hit = cast->GetHitInfo();
  eng::GameObject* marker = pointer.get();
  if (!hit.collider.get()) {
    // Nothing at all in the way (no walls in this scene): the beam runs out of view, unmarked.
    const glm::vec3 up = transform().up();
    if (line) {
      line->setPosition(1, from + up * kOutOfView);
      line->material.mainTextureScale.x = kOutOfView * 0.1f;
    }
    if (marker) {
      if (auto* sprite = marker->getComponent<eng::SpriteRenderer>()) sprite->setEnabled(false);
    }
    return;
  }

  const glm::vec3 end(hit.point.x, hit.point.y, 0.0f);
  if (line) {
    line->setPosition(1, end);
    line->material.mainTextureScale.x = hit.distance * 0.1f;
  }
  if (marker) {
    if (auto* sprite = marker->getComponent<eng::SpriteRenderer>()) sprite->setEnabled(true);
    eng::Transform& t = marker->transform();
    t.setPosition(end);
    // In the plane the marker can only turn about z: its up axis goes along the surface normal.
    t.setRotation(std::atan2(hit.normal.y, hit.normal.x) * 57.29578f - 90.0f);
  }
}

void pointerCtrl::reflect(eng::TypeBuilder<pointerCtrl>& t) {
  t.field("scrollSpeed", &pointerCtrl::scrollSpeed)
      .field("aniDir", &pointerCtrl::aniDir)
      .field("pointer", &pointerCtrl::pointer);
}
