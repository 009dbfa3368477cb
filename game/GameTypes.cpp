#include "game/GameTypes.h"

#include "engine/core/Reflect.h"
#include "game/core/DateManager.h"
#include "game/core/GameInstance.h"
#include "game/core/PlayerSaver.h"
#include "game/core/Specialstagetable.h"
#include "game/core/Stagetable.h"
#include "game/wheel/BottleControl.h"
#include "game/wheel/Roulette.h"
#include "game/wheel/Target.h"
#include "game/wheel/ThrowTarge.h"
#include "game/ui/SetFlowTexMaterial.h"

void registerGameTypes() {
  eng::TypeRegistry::registerType<DataClass::Stagetable>("Stagetable");
  eng::TypeRegistry::registerType<DataClass::Specialstagetable>("Specialstagetable");
  eng::TypeRegistry::registerType<DateManager>("DateManager");
  eng::TypeRegistry::registerType<PlayerSaver>("PlayerSaver");
  eng::TypeRegistry::registerType<GameInstance>("GameInstance");
  eng::TypeRegistry::registerType<SetFlowTexMaterial>("SetFlowTexMaterial");
  eng::TypeRegistry::registerType<Target::TargetData>("TargetData");
  eng::TypeRegistry::registerType<Target>("Target");
  eng::TypeRegistry::registerType<ThrowTarge>("ThrowTarge");
  eng::TypeRegistry::registerType<BottleControl>("BottleControl");
  eng::TypeRegistry::registerType<Roulette>("Roulette");
}
