#pragma once

namespace Tarvo {

// Registers the components of this library for scene files ("Tarvo.TarvoEventsGetter",
// "Tarvo.BetaController", and the "Zelmor.UIEvent" channel). Safe to call more than once.
void RegisterUIEventsTypes();

}  // namespace Tarvo
