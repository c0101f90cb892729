#pragma once

#include "game/model/ResourceElement.h"
#include "game/model/ScientificSymbol.h"
#include "game/model/TarvoDictionaryContainer.h"

namespace Tarvo {

// A player's production: resource -> units.
class ResourcesContainer : public TarvoDictionaryContainer<ResourceElement> {
 public:
  static constexpr const char* k_tag = "ResourcesContainer";
};

// A player's symbols: symbol -> copies held.
class ScientificSymbolsContainer : public TarvoDictionaryContainer<ScientificSymbol> {
 public:
  static constexpr const char* k_tag = "ScientificSymbolsContainer";
};

}  // namespace Tarvo
