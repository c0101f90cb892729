#include "common/CommonTypes.h"

#include "common/events/Event.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {

void RegisterCommonTypes() {
  using Engine::TypeRegistry;
  TypeRegistry::Register<Event>("Zelmor.Event");
}

}  // namespace Zelmor
