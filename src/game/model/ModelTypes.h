#pragma once

namespace Tarvo {

// Registers every element, kind, registry, container and rule class of the model under its content
// type name ("CardElement", "PlayerCardsContainer", ...). Safe to call more than once.
void RegisterGameModelTypes();

}  // namespace Tarvo
