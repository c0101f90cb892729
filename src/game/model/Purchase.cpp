/*
 * Builds up a payment and prints it in two forms. The printed coin cost and the sum spent on
 * resources are kept apart, and the total is always their sum. ToString gives one line with
 * coloured coin marks, ToDetailString a longer French text over several lines.
 */
#include "game/model/Purchase.h"

#include "game/model/ResourceElement.h"

namespace Tarvo {
namespace {
constexpr const char* k_coin = "<color=yellow>\xE2\x97\x8F</color>";

std::string ResourceText(const ResourceElement* p_resource) {
  return p_resource != nullptr ? p_resource->ToString() : std::string();
}
}  // namespace

Purchase::Purchase(int p_goldCost) : m_goldCost(p_goldCost) {}

// Both costs stay 0, so the total is 0 unless resources are added afterwards.
Purchase::Purchase(ChainLinkElement* p_linkCost) : m_linked(p_linkCost) {}

// List and sum must change together, since the total reads only the sum. Buying the same resource
// twice adds two entries.
void Purchase::AddResourceBuyed(ResourceElement* p_resource, int p_value) {
  m_ressourcesBuyed.push_back(RscAndCost{p_resource, p_value});
  m_ressourceCost += p_value;
}

// With a coin cost of 2 and resources bought at 3 and 1, the total shows 6, the coin part 2 and
// the RSC part 4. Without resources only the total is printed.
std::string Purchase::ToString() const {
  std::string text = "[Total : " + std::to_string(GetTotalGoldCost()) + k_coin + "] ";
  if (m_ressourcesBuyed.empty()) {
    return text;
  }
  if (m_goldCost > 0) {
    text += "[" + std::to_string(m_goldCost) + k_coin + "] ";
  }
  text += "[ RSC : " + std::to_string(m_ressourceCost) + k_coin + " (";
  bool first = true;
  for (const RscAndCost& bought : m_ressourcesBuyed) {
    if (!first) {
      text += " | ";
    }
    first = false;
    text += ResourceText(bought.Resource) + " : " + std::to_string(bought.Cost) + k_coin;
  }
  text += ")]";
  return text;
}

std::string Purchase::ToDetailString() const {
  std::string text = "Co\xC3\xBBt Total : " + std::to_string(GetTotalGoldCost()) + " PO";
  text += "\n\n";
  text += "Co\xC3\xBBt PO : " + std::to_string(m_goldCost) + " PO";
  text += "\n\n";
  text += "Co\xC3\xBBt d'achat des ressources : " + std::to_string(m_ressourceCost) + " PO";
  text += "\n";
  for (const RscAndCost& bought : m_ressourcesBuyed) {
    text += "\n\t" + ResourceText(bought.Resource) + " : " + std::to_string(bought.Cost) + " PO";
  }
  return text;
}
}  // namespace Tarvo
