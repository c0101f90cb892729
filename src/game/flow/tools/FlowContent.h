#pragma once

// What the flow's tools share: the content types, the asset files of content folders and the
// static rules of the game-step graph.

#include <filesystem>
#include <string>
#include <vector>

#include "common/events/Event.h"
#include "game/flow/statemachine/StateMachineGraphCheck.h"

namespace Tarvo {

// Registers every asset type that match content uses (foundation, model, record and flow).
void RegisterContentTypes();

// The asset files under each folder (or the file itself), in path order: every "*.json" but the
// readable objects without an "assets" list (localisation tables, scenes). A file that does not
// parse stays in the list, so that loading it names it; a folder that cannot be walked, or that holds
// no asset file, is an error.
std::vector<std::filesystem::path> FindAssetFiles(const std::vector<std::filesystem::path>& p_roots,
                                                  std::vector<std::string>& o_errors);

// The turn guard that every try transition carries.
inline constexpr const char* k_turnGuard = "VerifyPlayerTurn";

// Try events (PlayerAction) need the turn guard and the legality guard of their move.
Zelmor::GraphCheckRules<Zelmor::Event> GameStepCheckRules();

// The legality guards that judge the move of a try event, by the event's name; every legality
// guard when the name is not one of the eight try events.
std::vector<std::string> LegalityGuardsFor(const std::string& p_tryEventName);

}  // namespace Tarvo
