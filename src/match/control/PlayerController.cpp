#include "match/control/PlayerController.h"

namespace Tarvo {

void RegisterMatchControlTypes()
{
    Zelmor::Engine::TypeRegistry::Register<PlayerController>("Tarvo.PlayerController");
}

}  // namespace Tarvo
