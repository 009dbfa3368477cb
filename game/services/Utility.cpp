#include "game/services/Utility.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"

namespace Util {

eng::Camera* Utility::MainCamera() {
  if (eng::Camera* cached = mainCamera.get()) return cached;
  auto* render = eng::engine().system<eng::RenderSystem>();
  mainCamera = eng::Ref<eng::Camera>(render ? render->mainCamera() : nullptr);
  return mainCamera.get();
}

bool Utility::TrueOrFalse() {
  return eng::engine().random().range(0, 2) == 1;
}

int Utility::RandomSign() {
  return eng::engine().random().range(0, 2) == 1 ? 1 : -1;
}

float Utility::ConvertRange(float valueToConvert, float originalStart, float originalEnd,
                            float newStart, float newEnd) {
  const double scale =
      (static_cast<double>(newEnd) - newStart) / (static_cast<double>(originalEnd) - originalStart);
  return (valueToConvert - originalStart) * static_cast<float>(scale) + newStart;
}

int Utility::Interval(int a, int b) {
  // Ends further apart than an int can say (INT_MIN to 1) would overflow; the gap stops at
  // the largest int instead.
  const std::int64_t gap = static_cast<std::int64_t>(std::max(a, b)) - std::min(a, b);
  return static_cast<int>(std::min<std::int64_t>(gap, std::numeric_limits<int>::max()));
}

float Utility::Interval(float a, float b) {
  return std::max(a, b) - std::min(a, b);
}

glm::vec2 Utility::AdjustPoint(glm::vec2 point, int decimals) {
  const float m = std::pow(10.0f, static_cast<float>(decimals));
  // nearbyint rounds in the current mode, which is to nearest with ties to even.
  return {std::nearbyint(point.x * m) / m, std::nearbyint(point.y * m) / m};
}

void Utility::SetFrameRate(int frameRateValue) {
  eng::engine().setTargetFrameRate(frameRateValue);
}

void Utility::ReloadActiveScene() {
  eng::engine().loadScene(eng::engine().sceneName());
}

void Utility::SaveData() {
  if (eng::PreferenceStore* prefs = eng::engine().prefs()) prefs->save();
}

void Utility::DeleteData() {
  if (eng::PreferenceStore* prefs = eng::engine().prefs()) prefs->deleteAll();
}

eng::Bounds Utility::GetCameraBounds() {
  eng::Camera* cam = MainCamera();
  if (!cam) throw std::runtime_error("no main camera");
  const float h = 2.0f * cam->orthographicSize;
  const glm::vec2 pixels = cam->pixelSize();
  const float w = h * (pixels.x / pixels.y);
  return {cam->transform().position(), {w, h, 0.0f}};
}

void Utility::AddColliderToCamera(bool isTrigger, const eng::PhysicsMaterial2D& material) {
  eng::Camera* cam = MainCamera();
  if (!cam) throw std::runtime_error("no main camera");
  const glm::vec3 e = GetCameraBounds().extents();
  auto* edge = cam->gameObject().addComponent<eng::EdgeCollider2D>();
  edge->material = material;
  edge->isTrigger = isTrigger;
  edge->points = {{-e.x, e.y}, {-e.x, -e.y}, {e.x, -e.y}, {e.x, e.y}, {-e.x, e.y}};
}

}  // namespace Util
