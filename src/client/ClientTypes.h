#pragma once

namespace Zelmor::Networking::Client {

// Registers the host and the framework's modules with the engine's type registry ("Zelmor.ClientBehaviour",
// "Zelmor.AuthClientModule"); calling again is harmless.
void RegisterClientTypes();

}  // namespace Zelmor::Networking::Client
