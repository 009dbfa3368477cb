#include "game/GameTypes.h"

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Reflect.h"
#include "game/core/BaseRule.h"
#include "game/core/DateManager.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/NormeRule.h"
#include "game/core/PlayController.h"
#include "game/core/PlayerSaver.h"
#include "game/core/Specialstagetable.h"
#include "game/core/Stagetable.h"
#include "game/services/AdAction.h"
#include "game/services/GameCallAndroid.h"
#include "game/services/GameSound.h"
#include "game/services/MobileHapticManager.h"
#include "game/tools/AutoPlayer.h"
#include "game/tools/DesignerControls.h"
#include "game/tools/LevelPreview.h"
#include "game/ui/LevelUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/NormalBehaviour.h"
#include "game/ui/SetFlowTexMaterial.h"
#include "game/weapons/AwmGun.h"
#include "game/weapons/BullShellControl.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletPartent.h"
#include "game/weapons/GatlingGun.h"
#include "game/weapons/GunBase.h"
#include "game/weapons/HandGun.h"
#include "game/weapons/Kar98Gun.h"
#include "game/weapons/Mi6Gun.h"
#include "game/weapons/PreFrameRaycast.h"
#include "game/weapons/Shotgun.h"
#include "game/weapons/ThomsonSubmachineGun.h"
#include "game/weapons/Win94Gun.h"
#include "game/weapons/pointerCtrl.h"
#include "game/wheel/BoomControl.h"
#include "game/wheel/BottleControl.h"
#include "game/wheel/BowiControl.h"
#include "game/wheel/DoubleGunTarget.h"
#include "game/wheel/Roulette.h"
#include "game/wheel/Target.h"
#include "game/wheel/ThrowTarge.h"
#include "game/wheel/Throwbottle.h"
#include "game/wheel/WheelTestDriver.h"

void registerGameTypes() {
  eng::TypeRegistry::registerType<DataClass::Stagetable>("Stagetable");
  eng::TypeRegistry::registerType<DataClass::Specialstagetable>("Specialstagetable");
  eng::TypeRegistry::registerType<DateManager>("DateManager");
  eng::TypeRegistry::registerType<PlayerSaver>("PlayerSaver");
  eng::TypeRegistry::registerType<GameInstance>("GameInstance");
  eng::TypeRegistry::registerType<GameCallAndroid>("GameCallAndroid");
  eng::TypeRegistry::registerType<AdAction>("AdAction");
  eng::TypeRegistry::registerType<Target::TargetData>("TargetData");
  eng::TypeRegistry::registerType<Target>("Target");
  eng::TypeRegistry::registerType<ThrowTarge>("ThrowTarge");
  eng::TypeRegistry::registerType<BottleControl>("BottleControl");
  eng::TypeRegistry::registerType<BowiControl>("BowiControl");
  eng::TypeRegistry::registerType<DoubleGunTarget>("DoubleGunTarget");
  eng::TypeRegistry::registerType<Throwbottle>("Throwbottle");
  eng::TypeRegistry::registerType<Roulette>("Roulette");
  eng::TypeRegistry::registerType<BoomControl>("BoomControl");
  eng::TypeRegistry::registerType<GameSound>("GameSound");
  eng::TypeRegistry::registerType<MobileHapticManager>("MobileHapticManager");
  eng::TypeRegistry::registerType<Bullet>("Bullet");
  eng::TypeRegistry::registerType<BulletPartent>("BulletPartent");
  eng::TypeRegistry::registerType<BullShellControl>("BullShellControl");
  eng::TypeRegistry::registerType<GunBase>("GunBase");
  eng::TypeRegistry::registerType<HandGun>("HandGun");
  eng::TypeRegistry::registerType<Win94Gun>("Win94Gun");
  eng::TypeRegistry::registerType<Kar98Gun>("Kar98Gun");
  eng::TypeRegistry::registerType<AwmGun>("AwmGun");
  eng::TypeRegistry::registerType<Shotgun>("Shotgun");
  eng::TypeRegistry::registerType<Mi6Gun>("Mi6Gun");
  eng::TypeRegistry::registerType<ThomsonSubmachineGun>("ThomsonSubmachineGun");
  eng::TypeRegistry::registerType<GatlingGun>("GatlingGun");
  eng::TypeRegistry::registerType<PreFrameRaycast>("PreFrameRaycast");
  eng::TypeRegistry::registerType<pointerCtrl>("pointerCtrl");
  eng::TypeRegistry::registerType<PlayController>("PlayController");
  eng::TypeRegistry::registerType<LevelUI>("LevelUI");
  eng::StateMachineBehaviour::registerType<NormalBehaviour>("NormalBehaviour");
  eng::TypeRegistry::registerType<MainUI>("MainUI");
  eng::TypeRegistry::registerType<GameRule>("GameRule");
  eng::TypeRegistry::registerType<BaseRule>("BaseRule");
  eng::TypeRegistry::registerType<NormeRule>("NormeRule");
  eng::TypeRegistry::registerType<SetFlowTexMaterial>("SetFlowTexMaterial");
  eng::TypeRegistry::registerType<AutoPlayer>("AutoPlayer");
  eng::TypeRegistry::registerType<DesignerControls>("DesignerControls");
  eng::TypeRegistry::registerType<LevelPreview>("LevelPreview");
  eng::TypeRegistry::registerType<WheelTestDriver>("WheelTestDriver");
  eng::TypeRegistry::registerType<WheelTestTarget>("WheelTestTarget");
}
