/*
 * Ends a shell once it leaves the view, silently if no sound player exists.
 */
#include "game/weapons/BullShellControl.h"

#include "engine/core/Engine.h"
#include "game/services/GameSound.h"

void BullShellControl::onBecameInvisible() {
  if (GameSound* sound = GameSound::Instance.get()) sound->PlayOneShot(DownSound);
  eng::engine().destroy(&gameObject());
}
