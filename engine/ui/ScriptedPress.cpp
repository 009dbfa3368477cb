#include "engine/ui/ScriptedPress.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void ScriptedPress::start() {
  auto* input = engine().system<Input>();
  auto* ui = engine().system<UiSystem>();
  auto* rect = gameObject().getComponent<UiRect>();
  if (!input || !ui || !rect) return;
  ui->layout();
  const UiRectArea r = rect->screenRect();
  const std::int64_t now = engine().time().frameCount;
  input->queueTouchDown(now + 1, fingerId, r.center());
  if (releaseAfterTicks > 0) input->queueTouchUp(now + 1 + releaseAfterTicks, fingerId, r.center());
}

}  // namespace eng
