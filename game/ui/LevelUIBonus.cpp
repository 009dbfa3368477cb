// LevelUI, part four: the special levels' screens, from the intro to the result, and their
// timer.
#include "game/ui/LevelUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"
#include "game/core/BonusKind.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/services/EventLog.h"
#include "game/services/GameSound.h"
#include "game/services/MobileHapticManager.h"
#include "game/ui/BonusResult.h"
#include "game/wheel/Roulette.h"

#include "game/ui/LevelUIWidgets.h"

using namespace hud;

namespace {

// The "Label" beside a result value, in the row that holds both.
eng::Text* rowLabel(const eng::Ref<eng::Text>& value) {
  eng::Text* t = value.get();
  eng::Transform* row = t ? t->transform().parent() : nullptr;
  eng::Transform* label = row ? row->find("Label") : nullptr;
  return label ? label->gameObject().getComponent<eng::Text>() : nullptr;
}

// The timer group's height on the canvas (from the top edge, in canvas units).
constexpr float kTimerAtTop = -190.0f;
constexpr float kTimerBelowWheel = -1180.0f;

void showMainHud(LevelUI& ui, bool shown) {
  if (eng::Transform* group = ui.transform().find("MainLeveUi")) {
    group->gameObject().setActive(shown);
  }
}

}  // namespace

// ---- intro ----

void LevelUI::ShowSpecialAnim(std::int32_t type) {
  setAnimatorBool("IsSpecial", true);
  time = 3;
  SpeciclType = type;
  scoreShown_ = false;
  continued_ = false;
  if (eng::Image* bar = HappySlider.get()) {
    if (eng::Transform* timer = bar->transform().parent()) timer->gameObject().setActive(false);
  }
  for (const eng::Ref<eng::Image>& icon : {MissOne, MissTwo, MissThree}) {
    if (eng::Image* i = icon.get()) i->sprite = kMissUnspent;
  }
}

void LevelUI::SpecialAnimEnd() {
  showMainHud(*this, false);
  switch (SpecialKindOf(SpeciclType)) {
    case SpecialKind::Happy:
      ShowHappleyAnim();
      break;
    case SpecialKind::Crazy:
      ShowCrazyAnim();
      break;
    case SpecialKind::DoubleGun:
      ShowDoubleGunAnim();
      break;
    default:
      break;
  }
}

void LevelUI::showKindScreen(const char* flag, const std::string& music) {
  showMainHud(*this, false);
  setAnimatorBool(flag, true);
  notNormalSound = true;
  playMusic(music, true);
  if (GameRule* r = rules()) r->isGameing = true;
}

void LevelUI::ShowHappleyAnim() {
  showKindScreen("IsHapply", HappyBgmpath);
}

void LevelUI::ShowCrazyAnim() {
  showKindScreen("isCrazy", CrazyBgmpath);
}

void LevelUI::ShowDoubleGunAnim() {
  showKindScreen("isDoubleGun", CrazyBgmpath);
}

void LevelUI::ChangeTime() {
  // The countdown belongs to its screen: a call after the level has started does nothing.
  if (time < 0) return;
  setText(HapplyTime, std::to_string(time));
  --time;
  if (time < 0) {
    if (GameRule* r = rules()) r->NextLevel();
  }
}

void LevelUI::CrazyAnimEnd() {
  if (GameRule* r = rules()) r->NextLevel();
  StartTime();
}

void LevelUI::DoubleGunAnimEnd() {
  if (GameRule* r = rules()) r->NextLevel();
  StartTime();
}

void LevelUI::ShowDoubleGunButtons() {
  setShown(LeftButton, true);
  setShown(RightButton, true);
}

// ---- timer ----

void LevelUI::StartTime() {
  if (eng::Image* bar = HappySlider.get()) {
    if (eng::Transform* timer = bar->transform().parent()) {
      timer->gameObject().setActive(true);
      // The crazy ring is full up to the top of the screen: its timer runs below the wheel,
      // where it hides no bottle. The other kinds keep it at the top, clear of their targets.
      if (auto* rect = timer->gameObject().getComponent<eng::UiRect>()) {
        rect->anchoredPosition.y =
            SpecialKindOf(SpeciclType) == SpecialKind::Crazy ? kTimerBelowWheel : kTimerAtTop;
      }
    }
  }
  eng::engine().startRoutine(this, "StartBowiTime", StartBowiTime());
}

eng::Routine LevelUI::StartBowiTime() {
  const float timer = SpeciclType == 0 ? 300.0f : SpeciclType == 1 ? 2000.0f : 1500.0f;
  float i = timer;
  while (i > 0.0f) {
    const std::string left = std::to_string(static_cast<std::int32_t>(i / 100.0f) + 1);
    setText(HapplyStopTime, left);
    setText(CrazyStopTime, left);
    setText(DoubleGunStopTime, left);
    ChangeValue(i / timer);
    lassTime = i;
    co_await eng::WaitSeconds{0.01};
    i -= 1.0f;
  }
  if (GameRule* r = rules()) r->BreakBowi();
  eng::engine().invoke(this, "ShowScoreAnim", 0.5f);
}

void LevelUI::ChangeValue(float value) {
  eng::Image* bar = SpeciclType == 0   ? HappySlider.get()
                    : SpeciclType == 1 ? CrazySlider.get()
                    : SpeciclType == 2 ? DoubleGunSlider.get()
                                       : nullptr;
  if (bar) bar->fillAmount = value;
}

// ---- result ----

void LevelUI::ShowScoreAnim() {
  // The timer's delayed call and the rules' end check can both end a level; it is scored once.
  if (scoreShown_) return;
  scoreShown_ = true;
  MobileHapticManager::Feel(E_FeedBackType::Success);
  GameRule* r = rules();
  if (r) {
    BonusResult::Counters& c = resultCounters_;
    c.SpecialBottleNum = r->SpecialBottleNum;
    c.SpecialBowiNum = r->SpecialBowiNum;
    c.BeforeBowiNum = r->BeforeBowiNum;
    c.MissBottleNum = r->MissBottleNum;
    c.lassTime = lassTime;
    c.SpecialAllButtleNum = r->SpecialAllButtleNum;
    c.BottleNum = r->BottleNum;
    c.SpecialScord = r->SpecialScord;
    c.SpecialTagScord = r->SpecialTagScord;
    const BonusResult::Values v = BonusResult::Compute(SpeciclType, c);
    if (v.known) {
      r->SpecialScord = v.s1;
      SetSpecialSecord(v.s1, v.s2, v.s3, v.s4);
    }
    r->isGameing = false;
  }
  eng::Engine& engine = eng::engine();
  engine.stopRoutine(this, "StartBowiTime");
  // The double guns' buttons belong to play, not to the result.
  setShown(LeftButton, false);
  setShown(RightButton, false);
  setAnimatorBool("ShowScore", true);
  if (eng::Animator* a = animator.get()) a->play("SpecialScoreAnimation");
  if (Roulette* wheel = roulette.get()) wheel->CleanAllChild();
  if (GameSound* s = sound()) s->PlayOneShot(ScordSoundPath);
  FixAnim();
}

void LevelUI::SetSpecialSecord(std::int32_t s1, std::int32_t s2, std::int32_t s3, std::int32_t s4) {
  setText(SpecialSecord, std::to_string(s1));
  if (SpeciclType < 0 || SpeciclType > 2) return;
  const BonusResult::Rows rows =
      BonusResult::Format(SpeciclType, BonusResult::Values{s1, s2, s3, s4, true});
  setText(SpecialTimeScord, rows.label);
  setText(SpecialBottleSecord, rows.bottle);
  setText(SpecialBullSecord, rows.bull);
  setText(SpecialBowiSecord, rows.bowi);
  // The rows are shared by the three kinds: each is named for what it counts in this one (the
  // first row's name is the heading above).
  setText(rowLabel(SpecialBullSecord), rows.bullName);
  setText(rowLabel(SpecialBowiSecord), rows.bowiName);
  DoAddScordAnim(s1 / 10);
}

void LevelUI::DoAddScordAnim(std::int32_t i) {
  eng::engine().startRoutine(this, "AddSecordAnim", AddSecordAnim(i));
}

eng::Routine LevelUI::AddSecordAnim(std::int32_t time) {
  for (std::int32_t i = 0; i <= 80; ++i) {
    setText(SpecialSecord, std::to_string(i * (time / 80) * 10));
    co_await eng::WaitSeconds{0.01};
  }
  setText(SpecialSecord, std::to_string(time * 10));
}

void LevelUI::FixAnim() {
  eng::Animator* a = animator.get();
  if (!a) return;
  a->setEnabled(false);
  a->update(0.0f);
  const eng::Ref<eng::Animator> ref(a);
  eng::tween::sequence(gameObject()).appendInterval(0.0f).appendCallback([ref] {
    if (eng::Animator* on = ref.get()) on->setEnabled(true);
  });
}

void LevelUI::Continue() {
  // The result's control and the end of its animation both lead here; the score goes in once.
  if (!scoreShown_ || continued_) return;
  continued_ = true;
  GameRule* r = rules();
  GameInstance* state = GameInstance::instance.get();
  const std::int32_t total = r ? r->SpecialScord : 0;
  if (state) {
    state->Secord += total;
    SetSecord(state->Secord);
  }
  const BonusResult::Counters& c = resultCounters_;
  EventLog::Write("special_result", {{"kind", SpecialKindName(SpeciclType)},
                                     {"SpecialBottleNum", c.SpecialBottleNum},
                                     {"SpecialBowiNum", c.SpecialBowiNum},
                                     {"BeforeBowiNum", c.BeforeBowiNum},
                                     {"MissBottleNum", c.MissBottleNum},
                                     {"lassTime", c.lassTime},
                                     {"SpecialAllButtleNum", c.SpecialAllButtleNum},
                                     {"BottleNum", c.BottleNum},
                                     {"SpecialScord", c.SpecialScord},
                                     {"SpecialTagScord", c.SpecialTagScord},
                                     {"total", total}});
  setAnimatorBool("ShowScore", false);
  setAnimatorBool("IsHapply", false);
  setAnimatorBool("isCrazy", false);
  setAnimatorBool("isDoubleGun", false);
  if (eng::Animator* a = animator.get()) a->play("SpelicalevelEndAnimation");
  FixAnim();
}

void LevelUI::SpecialLevelOverAnim() {
  // Once per result: the animation's event and a late control must not skip a level.
  if (!continued_ || !animatorBool("IsSpecial", true)) return;
  setAnimatorBool("IsSpecial", false);
  showMainHud(*this, true);
  GameRule* r = rules();
  const GameInstance* state = GameInstance::instance.get();
  if (r) {
    try {
      NextLevelAnim(r->StageRow((state ? state->Level : 0) + 1).getBullet);
    } catch (const eng::ContentError& e) {
      eng::Log::error(std::string("LevelUI.SpecialLevelOverAnim: ") + e.what());
    }
    r->isSpaiclLevel = false;
  }
}

void LevelUI::reflectSpecial(eng::TypeBuilder<LevelUI>& t) {
  t.op("SpecialAnimEnd", &LevelUI::SpecialAnimEnd)
      .op("ShowHappleyAnim", &LevelUI::ShowHappleyAnim)
      .op("ShowCrazyAnim", &LevelUI::ShowCrazyAnim)
      .op("ShowDoubleGunAnim", &LevelUI::ShowDoubleGunAnim)
      .op("ChangeTime", &LevelUI::ChangeTime)
      .op("CrazyAnimEnd", &LevelUI::CrazyAnimEnd)
      .op("DoubleGunAnimEnd", &LevelUI::DoubleGunAnimEnd)
      .op("StartTime", &LevelUI::StartTime)
      .op("ShowScoreAnim", &LevelUI::ShowScoreAnim)
      .op("FixAnim", &LevelUI::FixAnim)
      .op("Continue", &LevelUI::Continue)
      .op("SpecialLevelOverAnim", &LevelUI::SpecialLevelOverAnim);
}
