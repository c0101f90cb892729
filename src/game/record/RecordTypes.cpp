/*
 * Ties three record classes to the type names used in content; the id table's name must stay equal
 * to TarvoIDsGenerator::k_tableType, which the generated file carries.
 */
#include "game/record/RecordTypes.h"

#include "game/record/GameHistorySO.h"
#include "game/record/GameSnapshotSO.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

void RegisterRecordTypes() {
  using Zelmor::Engine::TypeRegistry;
  TypeRegistry::Register<TarvoNetworkIDsManager>("Tarvo.TarvoNetworkIDsManager");
  TypeRegistry::Register<GameHistorySO>("Tarvo.GameHistorySO");
  TypeRegistry::Register<GameSnapshotSO>("Tarvo.GameSnapshotSO");
}

}  // namespace Tarvo
