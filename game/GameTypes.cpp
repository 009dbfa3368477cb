#include "game/GameTypes.h"

#include "engine/core/Reflect.h"
#include "game/core/DateManager.h"
#include "game/core/GameInstance.h"
#include "game/core/GameRule.h"
#include "game/core/PlayerSaver.h"
#include "game/core/Specialstagetable.h"
#include "game/core/Stagetable.h"
#include "game/services/AdAction.h"
#include "game/services/GameCallAndroid.h"
#include "game/services/GameSound.h"
#include "game/ui/LevelUI.h"
#include "game/weapons/BullShellControl.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletPartent.h"
#include "game/wheel/BottleControl.h"
#include "game/wheel/Roulette.h"
#include "game/wheel/Target.h"
#include "game/wheel/ThrowTarge.h"
#include "game/ui/SetFlowTexMaterial.h"
#include "game/wheel/WheelTestDriver.h"

void registerGameTypes() {
  eng::TypeRegistry::registerType<DataClass::Stagetable>("Stagetable");
  eng::TypeRegistry::registerType<DataClass::Specialstagetable>("Specialstagetable");
  eng::TypeRegistry::registerType<DateManager>("DateManager");
  eng::TypeRegistry::registerType<PlayerSaver>("PlayerSaver");
  eng::TypeRegistry::registerType<GameInstance>("GameInstance");
  eng::TypeRegistry::registerType<GameCallAndroid>("GameCallAndroid");
  eng::TypeRegistry::registerType<AdAction>("AdAction");
  eng::TypeRegistry::registerType<SetFlowTexMaterial>("SetFlowTexMaterial");
  eng::TypeRegistry::registerType<Target::TargetData>("TargetData");
  eng::TypeRegistry::registerType<Target>("Target");
  eng::TypeRegistry::registerType<ThrowTarge>("ThrowTarge");
  eng::TypeRegistry::registerType<BottleControl>("BottleControl");
  eng::TypeRegistry::registerType<Roulette>("Roulette");
  eng::TypeRegistry::registerType<GameSound>("GameSound");
  eng::TypeRegistry::registerType<Bullet>("Bullet");
  eng::TypeRegistry::registerType<BulletPartent>("BulletPartent");
  eng::TypeRegistry::registerType<BullShellControl>("BullShellControl");
  eng::TypeRegistry::registerType<LevelUI>("LevelUI");
  eng::TypeRegistry::registerType<GameRule>("GameRule");
  eng::TypeRegistry::registerType<WheelTestDriver>("WheelTestDriver");
  eng::TypeRegistry::registerType<WheelTestTarget>("WheelTestTarget");
}
