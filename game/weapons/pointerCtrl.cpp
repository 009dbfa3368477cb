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

  const PreFrameRaycast* cast = raycast.get();
  if (!cast) {
    eng::Log::warning("raycast is null");
    return;
  }
  const eng::RaycastHit2D hit = cast->GetHitInfo();
  const eng::Collider* collider = hit.collider.get();
  if (!collider || !collider->gameObject().compareTag("Destroyable")) {
    // The marker rides on the sight, which turns with the gun: it is put back where it was.
    if (eng::GameObject* marker = pointer.get(); marker && lastHit_) {
      marker->transform().setPosition(*lastHit_);
    }
    return;
  }

  const glm::vec3 end(hit.point.x, hit.point.y, 0.0f);
  lastHit_ = end;
  if (line) {
    line->setPosition(1, end);
    line->material.mainTextureScale.x = hit.distance * 0.1f;
  }
  if (eng::GameObject* marker = pointer.get()) {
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
