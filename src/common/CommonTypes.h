#pragma once

namespace Zelmor {

// Registers the asset types of the common library with the engine's type registry under their content
// names ("Zelmor.Event", "Zelmor.IntVariable", ...). Call once before loading content; calling again is
// harmless.
void RegisterCommonTypes();

}  // namespace Zelmor
