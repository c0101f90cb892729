#pragma once

namespace Zelmor::Server {

// Registers the server's components with the engine's type registry under their scene names
// ("Zelmor.MasterServer", "Zelmor.SettingsServerRole", ...), with the common types they sit beside
// (the FileLogger). Calling again is harmless.
void RegisterServerTypes();

}  // namespace Zelmor::Server
