#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"

namespace Util {

// Static helpers around the camera, random choices, number ranges, rounding, the frame rate,
// scene reload and the preference store.
class Utility {
 public:
  // The scene's main camera, looked up again whenever the cached one is gone.
  static eng::Camera* MainCamera();

  static bool TrueOrFalse();
  static int RandomSign();
  // Linear remap, unclamped. An empty original range divides by zero: callers must not pass one.
  static float ConvertRange(float valueToConvert, float originalStart, float originalEnd,
                            float newStart, float newEnd);
  static int Interval(int a, int b);
  static float Interval(float a, float b);
  // Rounds each coordinate to `decimals` places, exact halves to the even neighbour.
  static glm::vec2 AdjustPoint(glm::vec2 point, int decimals);
  static void SetFrameRate(int frameRateValue);
  static void ReloadActiveScene();
  static void SaveData();
  static void DeleteData();
  // What the main camera sees, in world units (throws when there is no camera).
  static eng::Bounds GetCameraBounds();
  // An edge loop around the camera view, on the camera's own object.
  static void AddColliderToCamera(bool isTrigger, const eng::PhysicsMaterial2D& material);

 private:
  static inline eng::Ref<eng::Camera> mainCamera;
};

}  // namespace Util
