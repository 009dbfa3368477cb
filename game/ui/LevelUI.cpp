#include "game/ui/LevelUI.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <string_view>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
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
#include "game/core/GameOption.h"
#include "game/core/GameRule.h"
#include "game/core/PlayController.h"
#include "game/core/PlayerSaver.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GameOverEvent.h"
#include "game/core/events/GameStartEvent.h"
#include "game/core/events/GunShootEvent.h"
#include "game/core/events/ShowGiftEvent.h"
#include "game/services/GameCallAndroid.h"
#include "game/services/GameSound.h"
#include "game/services/MobileHapticManager.h"
#include "game/weapons/GunBase.h"
#include "game/wheel/Roulette.h"

#include "game/ui/BackKey.h"
#include "game/ui/LevelUIWidgets.h"

using namespace hud;

namespace {
// The hint's hand bobs toward the wheel: how far (canvas units) and how long each way.
constexpr float kHintBob = 30.0f;
constexpr float kHintBobSeconds = 0.45f;
}  // namespace

// ---- engine hooks ----

void LevelUI::start() {
  eng::Engine& engine = eng::engine();
  if (eng::GameObject* wheel = engine.find("Roulette")) {
    RouletteTransForm = wheel;
    roulette = wheel->getComponent<Roulette>();
  }
  rules();

  SetContinuouText();
  playMusic(NormalBgmpath, true);

  Events::GameEvents::AddListener(Events::ShowGiftEvent::TYPE,
                                  Events::EventListener::make(this, &LevelUI::ShowGiftPop));
  Events::GameEvents::AddListener(Events::GunShootEvent::TYPE,
                                  Events::EventListener::make(this, &LevelUI::HideFirstHint));
  Events::GameEvents::AddListener(Events::GameOverEvent::TYPE,
                                  Events::EventListener::make(this, &LevelUI::EndFirstHint));
  listening_ = true;

  if (eng::Image* music = BGMImage.get()) {
    music->sprite = GameOption::MusicToggle() ? BGMOpen : BGMClose;
  }
  if (eng::Image* effects = soundImage.get()) {
    effects->sprite = GameOption::SoundToggle() ? soundOpen : soundClose;
  }
  if (eng::Image* vibrate = vibrateImage.get()) {
    vibrate->sprite = GameOption::Vibrate() ? vibrateOpen : vibrateClose;
  }
  init();
}

void LevelUI::onDestroy() {
  EndInfiniteWithTheLevel();
  if (!listening_) return;
  Events::GameEvents::RemoveListener(Events::ShowGiftEvent::TYPE,
                                     Events::EventListener::make(this, &LevelUI::ShowGiftPop));
  Events::GameEvents::RemoveListener(Events::GunShootEvent::TYPE,
                                     Events::EventListener::make(this, &LevelUI::HideFirstHint));
  Events::GameEvents::RemoveListener(Events::GameOverEvent::TYPE,
                                     Events::EventListener::make(this, &LevelUI::EndFirstHint));
  listening_ = false;
}

void LevelUI::init() {
  SetBoomNum();
  SetInfiniteBullNum();
  SetLaserNum();
  setText(BestScordText, "Best Score:\n" + std::to_string(bestScore()));
}

// ---- helpers ----

void LevelUI::setAnimatorBool(const char* name, bool value) {
  if (eng::Animator* a = animator.get()) a->setBool(name, value);
}

bool LevelUI::animatorBool(const char* name, bool otherwise) {
  eng::Animator* a = animator.get();
  return a ? a->getBool(name) : otherwise;
}

// The rules are found at start, but the canvas's controls can be pressed in the tick the
// canvas was made, before this component starts.
GameRule* LevelUI::rules() {
  if (!gameRule) {
    if (eng::GameObject* o = eng::engine().find("GameRule")) gameRule = o->getComponent<GameRule>();
  }
  return gameRule.get();
}

void LevelUI::playMusic(const std::string& path, bool canPlay) {
  if (GameSound* s = sound()) s->PlayBacksound(path, canPlay);
}

// ---- counters ----

void LevelUI::ShowMainLeveUi() {
  if (eng::Transform* group = transform().find("MainLeveUi")) group->gameObject().setActive(true);
  // The first level of the first game shows where to touch, until the player has shot once.
  const GameInstance* state = GameInstance::instance.get();
  if (GameOption::TapHint() && (!state || state->Level == 0)) ShowFirstHint();
}

void LevelUI::ShowFirstHint() {
  eng::GameObject* hint = FirstHint.get();
  if (!hint) return;
  GameOption::TapHint(true);
  if (hint->activeSelf()) return;
  hint->setActive(true);
  if (eng::Transform* hand = hint->transform().find("Hand")) {
    eng::tween::kill(hand);
    const float rest = hand->localPosition().y;
    eng::tween::localMoveY(*hand, rest + kHintBob, kHintBobSeconds)
        .setLoops(-1, eng::LoopType::Yoyo)
        .setEase(eng::Ease::InOutSine);
  }
}

void LevelUI::HideFirstHint(Events::Event& e) {
  eng::GameObject* hint = FirstHint.get();
  if (!hint || !hint->activeSelf()) return;
  EndFirstHint(e);
  GameOption::TapHint(false);
}

void LevelUI::EndFirstHint(Events::Event&) {
  eng::GameObject* hint = FirstHint.get();
  if (!hint || !hint->activeSelf()) return;
  if (eng::Transform* hand = hint->transform().find("Hand")) eng::tween::kill(hand, true);
  hint->setActive(false);
}

void LevelUI::SetSecord(std::int32_t Secord) {
  secordShown = std::to_string(Secord);
  setText(SecordText, secordShown);
}

void LevelUI::SetBullText(std::int32_t bull) {
  // Any negative count is unlimited.
  bullShown = bull < 0 ? "\u221E" : "x " + std::to_string(bull);
  if (eng::Text* t = BullNum.get()) {
    t->fontSize = bull < 0 ? 90 : 40;
    t->text = bullShown;
  }
}

void LevelUI::BullAnim() {
  eng::GameObject* group = leftBull.get();
  // A pulse still running is cut short at its end, without its own ending.
  completeTweens(group);
  setColor(BullNum.get(), kRed);
  if (!group) return;
  group->transform().setLocalScale(glm::vec3(1.0f));
  const eng::Ref<eng::GameObject> groupRef(group);
  const eng::Ref<eng::Text> text = BullNum;
  eng::tween::scale(group->transform(), 1.3f, 0.2f).onComplete([groupRef, text] {
    eng::GameObject* g = groupRef.get();
    if (!g) return;
    eng::tween::scale(g->transform(), 1.0f, 0.2f).onComplete([text] {
      setColor(text.get(), eng::Color::white());
    });
  });
}

void LevelUI::SetSpecialBullNum(std::int32_t num) {
  if (SpeciclType == 0) setText(HapplyGunNum, "x " + std::to_string(num));
}

void LevelUI::HappyLevelMissBottle(std::int32_t item) {
  eng::Image* icon = nullptr;
  switch (item) {
    case 1:
      icon = MissOne.get();
      break;
    case 2:
      icon = MissTwo.get();
      break;
    case 3:
      icon = MissThree.get();
      break;
    default:
      return;
  }
  if (!icon) return;
  icon->sprite = kMissSpent;
  // Six legs back and forth: three blinks in 0.6 s, ending opaque.
  eng::tween::fade(*icon, 0.0f, 0.1f).setLoops(6, eng::LoopType::Yoyo);
}

void LevelUI::ChangeLifeSilder(float havelife, float life) {
  // A target without life would divide by zero; its bar reads empty.
  if (eng::Image* bar = DoubleGunLifeSlider.get())
    bar->fillAmount = life > 0.0f ? havelife / life : 0.0f;
}

void LevelUI::SetHitLife(float hitLife, const glm::vec3&) {
  if (hitLife == 0.0f) setText(lifeText, "");
}

void LevelUI::SetBullInfiniteText(std::int32_t bull) {
  setText(BullInfiniteNum, "+ " + std::to_string(bull));
}

void LevelUI::SetBoomText(std::int32_t boom) {
  setText(BoomNum, std::to_string(boom));
}

void LevelUI::propCounter(const std::string& key, std::int32_t canGet,
                          const eng::Ref<eng::Text>& text, const eng::Ref<eng::Image>& badge) {
  int stock = PlayerSaver::GetInt(key);
  const GameCallAndroid* bridge = GameCallAndroid::instance.get();
  const bool offer = canGet <= 1 && bridge && bridge->isRewardVideoAdLoaded() && stock == 0;
  if (offer) {
    setColor(text.get(), html("#B32710"));
    setShown(badge, true);
    setText(text, "+");
    return;
  }
  if (stock < 0) {
    stock = 0;
    PlayerSaver::SaveInt(key, 0);
  }
  setColor(text.get(), html("#323232"));
  setShown(badge, false);
  setText(text, "x" + std::to_string(stock));
}

// Without a game state no offer counter can be low, so the counters show their stock.
void LevelUI::SetBoomNum() {
  const GameInstance* state = GameInstance::instance.get();
  propCounter(PlayerSaver::BOOMNUM, state ? state->CanGetBoomNum : 2, BoomNum, adBoom);
}

void LevelUI::SetInfiniteBullNum() {
  const GameInstance* state = GameInstance::instance.get();
  propCounter(PlayerSaver::INFINTEBULLNUM, state ? state->CanGetInfiniteBullNum : 2,
              BullInfiniteNum, adBull);
}

void LevelUI::SetLaserNum() {
  const GameInstance* state = GameInstance::instance.get();
  propCounter(PlayerSaver::LASERNUM, state ? state->CanGetLaserNum : 2, LaserNum, adLaser);
}

void LevelUI::ShowInfiniteSlider(bool show) {
  setShown(bullSlider, show);
}

// ---- controls ----

void LevelUI::playButtonSound() {
  if (GameSound* s = sound()) s->PlayOneShot("Sound/button");
}

void LevelUI::ShowSetting() {
  setShown(SettingPop, true);
  // The panel covers the playfield: whatever flies or turns behind it waits for the player.
  if (SettingPop.get()) eng::engine().setPaused(true);
}

void LevelUI::MissSetting() {
  setShown(SettingPop, false);
  eng::engine().setPaused(false);
}

void LevelUI::onApplicationFocus(bool focused) {
  if (focused) return;
  const eng::GameObject* panel = SettingPop.get();
  if (panel && !panel->activeSelf()) ShowSetting();
}

bool LevelUI::onBackKey() {
  if (BackKey::CloseTopmost(gameObject())) return true;
  ShowSetting();
  return true;
}

void LevelUI::ChangeSound() {
  GameSound* s = sound();
  const bool on = !(s ? s->canPlayOnShot : GameOption::SoundToggle());
  if (s) s->canPlayOnShot = on;
  if (eng::Image* image = soundImage.get()) image->sprite = on ? soundOpen : soundClose;
  GameOption::SoundToggle(on);
  // Off means silence now, not after the effects already playing have run out.
  if (!on) {
    if (auto* audio = eng::engine().system<eng::AudioSystem>()) audio->stopAllEffects();
  }
}

void LevelUI::ChangeVibrate() {
  const bool on = !GameOption::Vibrate();
  GameOption::Vibrate(on);
  if (eng::Image* image = vibrateImage.get()) image->sprite = on ? vibrateOpen : vibrateClose;
  // The switch answers in the hand, so the player feels what was turned on.
  if (on) MobileHapticManager::Feel(E_FeedBackType::SelectionChange);
}

void LevelUI::ChangeBGMSound() {
  GameSound* s = sound();
  const bool on = !(s ? s->canPlayBackGround : GameOption::MusicToggle());
  if (s) s->canPlayBackGround = on;
  if (eng::Image* image = BGMImage.get()) image->sprite = on ? BGMOpen : BGMClose;
  GameOption::MusicToggle(on);
  const GameInstance* state = GameInstance::instance.get();
  playMusic(state ? state->Bgmpath : kDefaultBgm, on);
}

void LevelUI::LeftShoot() {
  const GameRule* rules = this->rules();
  const PlayController* player = rules ? rules->control.get() : nullptr;
  if (GunBase* gun = player ? player->LeftgunShoot.get() : nullptr) gun->Shoot();
}

void LevelUI::RightShoot() {
  const GameRule* rules = this->rules();
  const PlayController* player = rules ? rules->control.get() : nullptr;
  if (GunBase* gun = player ? player->RightgunShoot.get() : nullptr) gun->Shoot();
}

void LevelUI::ChangeLevel() {
  const eng::Text* typed = Input.get();
  std::int32_t level = 0;
  if (!typed || !parseInt(typed->text, level)) {
    eng::Log::warning("LevelUI.ChangeLevel: \"" + (typed ? typed->text : std::string()) +
                      "\" is not a level number");
    return;
  }
  GameInstance* state = GameInstance::instance.get();
  GameRule* rules = this->rules();
  if (!state || !rules) return;
  // The screen that follows announces Level + 2, the typed number.
  state->Level = level - 2;
  rules->ToNextLevel();
}

// ---- combo and score feedback ----

LevelUI::ComboTier LevelUI::TierOf(std::int32_t num) const {
  if (num >= 200) return {"GODLIKE", &sixSprite};
  if (num >= 50) return {"UNBELIEVABLE", &fiveSprite};
  // GREAT wears the third badge and COOL the fourth.
  if (num >= 20) return {"GREAT", &threeSprite};
  if (num >= 10) return {"COOL", &fourSprite};
  if (num >= 5) return {"GOOD", &twoSprite};
  if (num >= 2) return {"HITS", &oneSprite};
  return {"", nullptr};
}

void LevelUI::SetContinuouNum(std::int32_t num) {
  continuouShown = num;
  setColor(ContinuousNum.get(), html("#2E1806").withAlpha(0.0f));
  if (num == 1) {
    setText(ContinuouNum, "+ 1");
    setAnimatorBool("isContinuou", true);
    return;
  }
  const ComboTier tier = TierOf(num);
  if (!tier.sprite) return;
  setText(ContinuousNum, "+ " + std::to_string(num));
  setText(ContinuousText, tier.word);
  if (eng::Image* badge = ContinuousImageBg.get()) badge->sprite = *tier.sprite;
  CountinuousAnim();
}

void LevelUI::CountinuousAnim() {
  eng::GameObject* group = ContinuousForm.get();
  eng::Image* image = ContinuousImage.get();
  eng::Text* label = BatterText.get();
  eng::Text* count = ContinuousNum.get();
  // The badge and its word fade with the rest, so that a finished combo leaves nothing on
  // screen (a stale tier would still read "GREAT" after the miss that ended it).
  eng::Image* badge = ContinuousImageBg.get();
  eng::Text* word = ContinuousText.get();

  completeTweens(group);
  for (const eng::Graphic* g :
       {static_cast<const eng::Graphic*>(image), static_cast<const eng::Graphic*>(label),
        static_cast<const eng::Graphic*>(count), static_cast<const eng::Graphic*>(badge),
        static_cast<const eng::Graphic*>(word)}) {
    completeTweens(g);
  }
  setShown(group, true);
  setColor(image, eng::Color::white());
  setColor(label, eng::Color::black());
  setColor(count, eng::Color::black());
  if (badge) badge->setAlpha(1.0f);
  if (word) word->setAlpha(1.0f);
  if (!group) return;

  group->transform().setLocalScale(glm::vec3(1.2f));
  const eng::Ref<eng::Image> imageRef(image), badgeRef(badge);
  const eng::Ref<eng::Text> labelRef(label), countRef(count), wordRef(word);
  eng::tween::scale(group->transform(), 1.0f, 0.2f).onComplete([=] {
    fadeOut(imageRef.get(), 0.5f);
    fadeOut(labelRef.get(), 0.5f);
    fadeOut(countRef.get(), 0.5f);
    fadeOut(badgeRef.get(), 0.5f);
    fadeOut(wordRef.get(), 0.5f);
  });
}

void LevelUI::DoSpecialContinuouAnim(eng::Text* text, eng::Image* image, eng::GameObject* group) {
  completeTweens(group);
  completeTweens(image);
  completeTweens(text);
  setShown(group, true);
  setColor(image, eng::Color::white());
  setColor(text, eng::Color::black());
  if (!group) return;
  group->transform().setLocalScale(glm::vec3(1.2f));
  const eng::Ref<eng::Image> imageRef(image);
  const eng::Ref<eng::Text> textRef(text);
  eng::tween::scale(group->transform(), 1.0f, 0.2f).onComplete([=] {
    fadeOut(imageRef.get(), 0.5f);
    fadeOut(textRef.get(), 0.5f);
  });
}

void LevelUI::SetSpecicalContinuouNum(std::int32_t num) {
  if (SpeciclType == 1) {
    eng::GameObject* group = CrazyContinuouGroupForm.get();
    const eng::GameObject* wheel = RouletteTransForm.get();
    auto* ui = eng::engine().system<eng::UiSystem>();
    if (group && wheel && ui)
      ui->placeOverWorldPoint(group->transform(), wheel->transform().position());
    setText(CrazyContinuousNum, "+" + std::to_string(num));
    DoSpecialContinuouAnim(CrazyContinuousNum.get(), CrazyContinuousImage.get(), group);
  } else if (SpeciclType == 0) {
    setText(HappyContinuousNum, "+" + std::to_string(num));
    DoSpecialContinuouAnim(HappyContinuousNum.get(), HappyContinuousImage.get(),
                           HappyContinuouGroupForm.get());
  }
}

void LevelUI::SetContinuouText() {
  eng::GameObject* group = ContinuouGroupForm.get();
  const eng::GameObject* wheel = RouletteTransForm.get();
  auto* ui = eng::engine().system<eng::UiSystem>();
  if (group && wheel && ui)
    ui->placeOverWorldPoint(group->transform(), wheel->transform().position());
  if (eng::Text* num = ContinuouNum.get()) num->transform().setLocalPosition(glm::vec3(0.0f));
}

void LevelUI::MoveUp() {
  eng::Text* num = ContinuouNum.get();
  if (!num) return;
  eng::Transform& t = num->transform();
  const eng::Ref<LevelUI> self(this);
  eng::tween::moveY(t, t.position().y + 120.0f, 0.4f).onComplete([self] {
    if (LevelUI* ui = self.get()) ui->SetContinuouText();
  });
}

void LevelUI::floatBonus(const eng::Ref<eng::Text>& widget, std::int32_t num) {
  setText(widget, std::to_string(num));
  eng::Text* source = widget.get();
  if (!source) return;
  eng::Transform& from = source->transform();
  eng::GameObject* copy = eng::engine().clone(source->gameObject(), from.parent());
  copy->setActive(true);
  eng::Transform& t = copy->transform();
  t.setLocalScale(glm::vec3(1.0f));
  // Below the score, rising towards it as it fades: above it the top edge would clip it. Hits
  // in quick succession take the next of three places side by side rather than one stack.
  static constexpr float kLanes[] = {0.0f, -90.0f, 90.0f};
  const float lane = kLanes[floatCount_++ % 3];
  t.setLocalPosition(from.localPosition() + glm::vec3(lane, -150.0f, 0.0f));
  eng::Text* text = copy->getComponent<eng::Text>();
  text->fontSize = 40;
  eng::tween::color(*text, eng::Color{1.0f, 1.0f, 1.0f, 0.0f}, 1.0f);
  // Every hit of a special level is worth 10, whatever the total says.
  text->text = "+" + std::to_string(10);
  const eng::Ref<eng::GameObject> ref(copy);
  eng::tween::moveY(t, t.position().y + 60.0f, 1.0f).onComplete([ref] {
    if (eng::GameObject* o = ref.get()) eng::engine().destroy(o);
  });
}

void LevelUI::SetCrazyScord(std::int32_t num) {
  floatBonus(CrazyGunNum, num);
}

void LevelUI::SetDoubleGunScord(std::int32_t num) {
  floatBonus(DoubleGunScord, num);
}

void LevelUI::reflect(eng::TypeBuilder<LevelUI>& t) {
  t.field("LevelText", &LevelUI::LevelText)
      .field("SecordText", &LevelUI::SecordText)
      .field("BestScordText", &LevelUI::BestScordText)
      .field("BullNum", &LevelUI::BullNum)
      .field("BullInfiniteNum", &LevelUI::BullInfiniteNum)
      .field("BoomNum", &LevelUI::BoomNum)
      .field("LaserNum", &LevelUI::LaserNum)
      .field("ContinuouNum", &LevelUI::ContinuouNum)
      .field("ContinuousNum", &LevelUI::ContinuousNum)
      .field("ContinuousText", &LevelUI::ContinuousText)
      .field("BatterText", &LevelUI::BatterText)
      .field("HappyContinuousNum", &LevelUI::HappyContinuousNum)
      .field("CrazyContinuousNum", &LevelUI::CrazyContinuousNum)
      .field("CrazyGunNum", &LevelUI::CrazyGunNum)
      .field("DoubleGunScord", &LevelUI::DoubleGunScord)
      .field("HapplyGunNum", &LevelUI::HapplyGunNum)
      .field("HapplyTime", &LevelUI::HapplyTime)
      .field("HapplyStopTime", &LevelUI::HapplyStopTime)
      .field("CrazyStopTime", &LevelUI::CrazyStopTime)
      .field("DoubleGunStopTime", &LevelUI::DoubleGunStopTime)
      .field("BullStopTime", &LevelUI::BullStopTime)
      .field("NextLevelText", &LevelUI::NextLevelText)
      .field("AddButtleText", &LevelUI::AddButtleText)
      .field("GunTitle", &LevelUI::GunTitle)
      .field("GunDes", &LevelUI::GunDes)
      .field("gameoverScordText", &LevelUI::gameoverScordText)
      .field("gameoverHightText", &LevelUI::gameoverHightText)
      .field("GameoverText", &LevelUI::GameoverText)
      .field("SpecialSecord", &LevelUI::SpecialSecord)
      .field("SpecialTimeScord", &LevelUI::SpecialTimeScord)
      .field("SpecialBottleSecord", &LevelUI::SpecialBottleSecord)
      .field("SpecialBullSecord", &LevelUI::SpecialBullSecord)
      .field("SpecialBowiSecord", &LevelUI::SpecialBowiSecord)
      .field("lifeText", &LevelUI::lifeText)
      .field("Input", &LevelUI::Input)
      .field("ContinuousImage", &LevelUI::ContinuousImage)
      .field("ContinuousImageBg", &LevelUI::ContinuousImageBg)
      .field("HappyContinuousImage", &LevelUI::HappyContinuousImage)
      .field("CrazyContinuousImage", &LevelUI::CrazyContinuousImage)
      .field("GunImage", &LevelUI::GunImage)
      .field("MissOne", &LevelUI::MissOne)
      .field("MissTwo", &LevelUI::MissTwo)
      .field("MissThree", &LevelUI::MissThree)
      .field("GunExpired", &LevelUI::GunExpired)
      .field("adBull", &LevelUI::adBull)
      .field("adBoom", &LevelUI::adBoom)
      .field("adLaser", &LevelUI::adLaser)
      .field("soundImage", &LevelUI::soundImage)
      .field("BGMImage", &LevelUI::BGMImage)
      .field("HappySlider", &LevelUI::HappySlider)
      .field("CrazySlider", &LevelUI::CrazySlider)
      .field("DoubleGunSlider", &LevelUI::DoubleGunSlider)
      .field("DoubleGunLifeSlider", &LevelUI::DoubleGunLifeSlider)
      .field("BullSlider", &LevelUI::BullSlider)
      .field("RouletteTransForm", &LevelUI::RouletteTransForm)
      .field("ContinuouGroupForm", &LevelUI::ContinuouGroupForm)
      .field("HappyContinuouGroupForm", &LevelUI::HappyContinuouGroupForm)
      .field("CrazyContinuouGroupForm", &LevelUI::CrazyContinuouGroupForm)
      .field("ContinuousForm", &LevelUI::ContinuousForm)
      .field("leftBull", &LevelUI::leftBull)
      .field("gift", &LevelUI::gift)
      .field("GunPop", &LevelUI::GunPop)
      .field("infinitePop", &LevelUI::infinitePop)
      .field("BombPop", &LevelUI::BombPop)
      .field("LaserPop", &LevelUI::LaserPop)
      .field("GetGun", &LevelUI::GetGun)
      .field("Getammo", &LevelUI::Getammo)
      .field("GetContinue", &LevelUI::GetContinue)
      .field("bullSlider", &LevelUI::bullSlider)
      .field("GameOver", &LevelUI::GameOver)
      .field("SkipButton", &LevelUI::SkipButton)
      .field("GameOverButton", &LevelUI::GameOverButton)
      .field("KeepLifeButton", &LevelUI::KeepLifeButton)
      .field("SettingPop", &LevelUI::SettingPop)
      .field("LevelClear", &LevelUI::LevelClear)
      .field("LeftButton", &LevelUI::LeftButton)
      .field("RightButton", &LevelUI::RightButton)
      .field("OpenGiftButton", &LevelUI::OpenGiftButton)
      .field("NoThanks", &LevelUI::NoThanks)
      .field("oneSprite", &LevelUI::oneSprite)
      .field("twoSprite", &LevelUI::twoSprite)
      .field("threeSprite", &LevelUI::threeSprite)
      .field("fourSprite", &LevelUI::fourSprite)
      .field("fiveSprite", &LevelUI::fiveSprite)
      .field("sixSprite", &LevelUI::sixSprite)
      .field("soundOpen", &LevelUI::soundOpen)
      .field("soundClose", &LevelUI::soundClose)
      .field("BGMOpen", &LevelUI::BGMOpen)
      .field("BGMClose", &LevelUI::BGMClose)
      .field("vibrateImage", &LevelUI::vibrateImage)
      .field("vibrateOpen", &LevelUI::vibrateOpen)
      .field("vibrateClose", &LevelUI::vibrateClose)
      .field("FirstHint", &LevelUI::FirstHint)
      .field("CrazySystem", &LevelUI::CrazySystem)
      .field("FrezzSystem", &LevelUI::FrezzSystem)
      .field("animator", &LevelUI::animator)
      .field("gameRule", &LevelUI::gameRule)
      .field("guns", &LevelUI::guns)
      .op("init", &LevelUI::init)
      .op("ShowMainLeveUi", &LevelUI::ShowMainLeveUi)
      .op("BullAnim", &LevelUI::BullAnim)
      .op("SetBoomNum", &LevelUI::SetBoomNum)
      .op("SetInfiniteBullNum", &LevelUI::SetInfiniteBullNum)
      .op("SetLaserNum", &LevelUI::SetLaserNum)
      .op("playButtonSound", &LevelUI::playButtonSound)
      .op("ShowSetting", &LevelUI::ShowSetting)
      .op("MissSetting", &LevelUI::MissSetting)
      .op("ChangeSound", &LevelUI::ChangeSound)
      .op("ChangeBGMSound", &LevelUI::ChangeBGMSound)
      .op("ChangeVibrate", &LevelUI::ChangeVibrate)
      .op("ShowFirstHint", &LevelUI::ShowFirstHint)
      .op("LeftShoot", &LevelUI::LeftShoot)
      .op("RightShoot", &LevelUI::RightShoot)
      .op("ChangeLevel", &LevelUI::ChangeLevel)
      .op("SetContinuouText", &LevelUI::SetContinuouText)
      .op("MoveUp", &LevelUI::MoveUp)
      .op("CountinuousAnim", &LevelUI::CountinuousAnim)
      .op("NextLevel", &LevelUI::NextLevel)
      .op("GameStart", &LevelUI::GameStart)
      .op("ShowGameOverUI", &LevelUI::ShowGameOverUI)
      .op("KeepLife", &LevelUI::KeepLife)
      .op("BackToMain", &LevelUI::BackToMain)
      .op("ReturnMain", &LevelUI::ReturnMain)
      .op("ShowGetContinueButton", &LevelUI::ShowGetContinueButton)
      .op("MissContinueButton", &LevelUI::MissContinueButton)
      .op("GunExpiredPop", &LevelUI::GunExpiredPop)
      .op("HideGunExpired", &LevelUI::HideGunExpired)
      .op("UseBoom", &LevelUI::UseBoom)
      .op("UseInFiniteBull", &LevelUI::UseInFiniteBull)
      .op("UseLaser", &LevelUI::UseLaser)
      .op("ShowBombUI", &LevelUI::ShowBombUI)
      .op("ShowLaserUI", &LevelUI::ShowLaserUI)
      .op("ShowUnUseButtle", &LevelUI::ShowUnUseButtle)
      .op("SetBomb", &LevelUI::SetBomb)
      .op("SetLaser", &LevelUI::SetLaser)
      .op("SetUnuseButtle", &LevelUI::SetUnuseButtle)
      .op("CloseBombPop", &LevelUI::CloseBombPop)
      .op("CloseLaserPop", &LevelUI::CloseLaserPop)
      .op("CloseInfinitePop", &LevelUI::CloseInfinitePop)
      .op("OpenGift", &LevelUI::OpenGift)
      .op("CloseGift", &LevelUI::CloseGift)
      .op("AddBullNum", &LevelUI::AddBullNum)
      .op("GetContinueKeep", &LevelUI::GetContinueKeep)
      .op("ReleaseWaitingNextLevel", &LevelUI::ReleaseWaitingNextLevel)
      .op("CreatCrazy", &LevelUI::CreatCrazy)
      .op("CreatFreeze", &LevelUI::CreatFreeze)
      .op("ResetProp", &LevelUI::ResetProp)
      .op("SetGun", &LevelUI::SetGun)
      .op("CloseGunPop", &LevelUI::CloseGunPop)
      .op("GetTestGun", &LevelUI::GetTestGun)
      .op("GetAdGun", &LevelUI::GetAdGun);
  reflectSpecial(t);
}
