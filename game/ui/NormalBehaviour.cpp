/*
 * Clears the combo flag under both spellings whenever the state is entered.
 */
#include "game/ui/NormalBehaviour.h"

#include "engine/anim/Animator.h"

void NormalBehaviour::onStateEnter(eng::Animator& animator) {
  animator.setBool("isContinuou", false);
  animator.setBool("isContinuous", false);
}
