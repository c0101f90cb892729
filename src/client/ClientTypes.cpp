#include "client/ClientTypes.h"

#include "client/AuthClientModule.h"
#include "client/ClientBehaviour.h"
#include "platform/engine/FieldList.h"

namespace Zelmor::Networking::Client {

void RegisterClientTypes() {
  Engine::TypeRegistry::Register<ClientBehaviour>("Zelmor.ClientBehaviour");
  Engine::TypeRegistry::Register<AuthClientModule>("Zelmor.AuthClientModule");
}

}  // namespace Zelmor::Networking::Client
