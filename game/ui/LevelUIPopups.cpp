// LevelUI, part three: the offer buttons' wiggle, the keep-combo button and the gun-expired
// notice.
#include "game/ui/LevelUI.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <string_view>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/core/PlayerSaver.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GameStartEvent.h"
#include "game/core/events/ShowGiftEvent.h"
#include "game/services/EventLog.h"
#include "game/services/GameCallAndroid.h"
#include "game/services/GameSound.h"
#include "game/weapons/GunBase.h"
#include "game/wheel/Roulette.h"

#include "game/ui/LevelUIWidgets.h"

using namespace hud;

// ---- props, offers and timers ----

void LevelUI::RoteAnim(eng::Transform& target) {
  // -10, then four swings of 20 degrees, then home: half a second in all.
  eng::SequenceRef wiggle = eng::tween::sequence(target.gameObject());
  wiggle.append(eng::tween::localRotate(target, -10.0f, 0.05f))
      .append(eng::tween::localRotate(target, 10.0f, 0.1f).setLoops(4, eng::LoopType::Yoyo))
      .append(eng::tween::localRotate(target, 0.0f, 0.05f));
}

void LevelUI::ShowGetContinueButton() {
  setShown(GetContinue, true);
}

void LevelUI::MissContinueButton() {
  setShown(GetContinue, false);
}

void LevelUI::showPopup(const eng::Ref<eng::GameObject>& pop) {
  eng::GameObject* object = pop.get();
  // A second gift broken behind an open gift pop-up opens nothing new.
  if (!object || object->activeSelf()) return;
  object->setActive(true);
  EventLog::Write("popup_shown", {{"popup", object->name}});
}

void LevelUI::GunExpiredPop() {
  eng::GameObject* notice = GunExpired.get();
  if (!notice) return;
  showPopup(GunExpired);
  eng::Image* image = notice->getComponent<eng::Image>();
  eng::Text* text = notice->getComponentInChildren<eng::Text>();
  if (text) eng::tween::fade(*text, 1.0f, 0.5f);
  if (!image) {
    eng::engine().invoke(this, "HideGunExpired", 1.0f);
    return;
  }
  const eng::Ref<eng::Image> imageRef(image);
  const eng::Ref<eng::Text> textRef(text);
  const eng::Ref<LevelUI> self(this);
  eng::tween::fade(*image, 1.0f, 0.5f).onComplete([imageRef, textRef, self] {
    if (eng::Text* t = textRef.get()) eng::tween::fade(*t, 0.0f, 0.5f);
    if (eng::Image* i = imageRef.get()) {
      eng::tween::fade(*i, 0.0f, 0.5f).onComplete([self] {
        if (LevelUI* ui = self.get()) ui->HideGunExpired();
      });
    }
  });
}

void LevelUI::HideGunExpired() {
  setShown(GunExpired, false);
}
