#pragma once

#include <string>
#include <vector>

namespace Zelmor::Engine {
class AssetDatabase;
}

namespace Tarvo {

class TarvoNetworkIDsManager;

struct IdTableFinding {
  const TarvoNetworkIDsManager* table = nullptr;
  std::string field;
  std::string text;
};

// Content checks of the byte-id tables, for the content tools: within each table, unique ids per
// kind, no object listed twice, container ids unique across the three container kinds, and every
// card, progress token and monument of the content given an id. One message per fault, naming
// the table and the asset.
std::vector<IdTableFinding> CheckIdTables(const Zelmor::Engine::AssetDatabase& p_database);

}  // namespace Tarvo
