#include "game/GameTypes.h"

#include "engine/core/Reflect.h"
#include "game/core/DateManager.h"
#include "game/core/GameInstance.h"
#include "game/core/PlayerSaver.h"
#include "game/core/Specialstagetable.h"
#include "game/core/Stagetable.h"
#include "game/ui/SetFlowTexMaterial.h"

void registerGameTypes() {
  eng::TypeRegistry::registerType<DataClass::Stagetable>("Stagetable");
  eng::TypeRegistry::registerType<DataClass::Specialstagetable>("Specialstagetable");
  eng::TypeRegistry::registerType<DateManager>("DateManager");
  eng::TypeRegistry::registerType<PlayerSaver>("PlayerSaver");
  eng::TypeRegistry::registerType<GameInstance>("GameInstance");
  eng::TypeRegistry::registerType<SetFlowTexMaterial>("SetFlowTexMaterial");
}
