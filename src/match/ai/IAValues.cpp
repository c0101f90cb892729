/*
 * Keeps one shared set of resource-need tables, five written out and a sixth derived from them,
 * and hands out const references to them.
 */
#include "match/ai/IAValues.h"

#include <algorithm>

namespace Tarvo {

namespace {

struct NeedTables {
  IAValues::ResourcesNeed military{3, 3, 2, 1, 1, 8};
  IAValues::ResourcesNeed scientific{2, 2, 1, 2, 2, 2};
  IAValues::ResourcesNeed civil{2, 2, 3, 2, 2, 0};
  IAValues::ResourcesNeed commerce{1, 2, 2, 1, 2, 4};
  IAValues::ResourcesNeed guildes{2, 2, 2, 1, 1, 0};
  IAValues::ResourcesNeed max{};

  // The five tables have their initial values before this body runs, so max can be taken from
  // them. Stone, for instance, is the largest of 2, 1, 3, 2 and 2, giving 3; the whole result is
  // {3, 3, 3, 2, 2, 8}.
  NeedTables() {
    for (std::size_t i = 0; i < max.size(); ++i) {
      max[i] = std::max({military[i], scientific[i], civil[i], commerce[i], guildes[i]});
    }
  }
};

// Filled once, on first use.
const NeedTables& Tables() {
  static const NeedTables s_tables;
  return s_tables;
}

}  // namespace

const IAValues::ResourcesNeed& IAValues::MilitaryResourcesNeed() { return Tables().military; }

const IAValues::ResourcesNeed& IAValues::ScientificResourcesNeed() { return Tables().scientific; }

const IAValues::ResourcesNeed& IAValues::CivilResourcesNeed() { return Tables().civil; }

const IAValues::ResourcesNeed& IAValues::CommerceResourcesNeed() { return Tables().commerce; }

const IAValues::ResourcesNeed& IAValues::GuildesResourcesNeed() { return Tables().guildes; }

const IAValues::ResourcesNeed& IAValues::MaxResourcesNeed() { return Tables().max; }

}  // namespace Tarvo
