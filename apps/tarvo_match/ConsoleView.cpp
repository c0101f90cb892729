// What the console shows: names, costs, gains, the layout as a pyramid, the cities, the military track.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "ConsoleBoard.h"
#include "ConsoleText.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardElement.h"
#include "game/model/CardSlot.h"
#include "game/model/CardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/ChainLinkElement.h"
#include "game/model/Effect.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/Kinds.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerResources.h"
#include "game/model/PlayerSO.h"
#include "game/model/Power.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/model/ResourceElement.h"
#include "game/model/SOManagers.h"
#include "game/model/ScientificSymbol.h"

namespace Tarvo {

namespace {

// Asset names are paths: "a/b/c" gives "c", and a name without a slash comes back whole.
std::string LastSegment(const std::string& p_name) {
  const auto slash = p_name.rfind('/');
  return slash == std::string::npos ? p_name : p_name.substr(slash + 1);
}

// The fallback serves an element without an id. An id that has no entry under "names/" is shown as
// it stands, so a missing translation appears on screen as its raw id.
std::string Translated(const std::string& p_nameId, const std::string& p_fallback) {
  if (p_nameId.empty()) return p_fallback;
  std::string text;
  if (Zelmor::Localization::Localizer::Instance().TryTranslate("names/" + p_nameId, text)) return text;
  return p_nameId;
}

// Null until the SOManagers instance exists; PowerText checks for that before it asks about an
// element's kind.
const ElementManager* Kinds() {
  return SOManagers::Instance() != nullptr ? SOManagers::Instance()->ElementManager() : nullptr;
}

// The colour's last name segment is its key in the localisation tables, so renaming a colour asset
// also needs a new "colour/" entry there.
std::string ColorName(const CardColor* p_color) {
  if (p_color == nullptr) return "?";
  return Tr("colour/" + LastSegment(p_color->Name()));
}

std::string ColorOf(const CardElement* p_card) { return ColorName(p_card->CardColor()); }

// The colours in the order a city lists them.
int ColorRank(const CardColor* p_color) {
  // These are the last segments of the colour assets' names, not translated words, so the order
  // holds in every language.
  static const char* const k_order[] = {"brown", "grey", "yellow", "red", "blue", "green", "purple"};
  const std::string name = p_color != nullptr ? LastSegment(p_color->Name()) : std::string();
  for (int i = 0; i < 7; ++i)
    if (name == k_order[i]) return i;
  // No colour, or one outside the list, sorts after purple.
  return 7;
}

std::string Join(const std::vector<std::string>& p_parts, const std::string& p_separator) {
  std::string text;
  for (const std::string& part : p_parts) text += (text.empty() ? "" : p_separator) + part;
  return text;
}

// A power's gain in words, for the elements without a help text.
std::string PowerText(const Power* p_power) {
  // Gives an empty string for whatever it has no words for, and GivesText leaves such a power out
  // of its list.
  const ElementManager* kinds = Kinds();
  if (p_power == nullptr || p_power->m_effect == nullptr) return {};
  const std::string effect = LastSegment(p_power->m_effect->Name());
  const Element* element = p_power->m_element;
  // Tested before the element, because this gain is worded without one.
  if (effect == "replay") return Tr("gain/replay");
  // A power with a condition gets no words: "3 coins" alone would promise a gain that depends on
  // something else.
  if (effect != "get" || p_power->m_condition != nullptr || element == nullptr || kinds == nullptr) return {};
  const int count = p_power->m_count;
  if (kinds->IsCoin(element)) return TrCount("coins", count);
  if (kinds->IsVictoryPoint(element)) return TrCount("points", count);
  if (kinds->IsShield(element)) return TrCount("shields", count);
  if (kinds->IsScientificSymbol(element)) return Tr("gain/symbol", {{"name", DisplayName(element)}});
  if (kinds->IsResource(element)) return TrCount("gain/produces", count, {{"name", DisplayName(element)}});
  return {};
}

// Help texts start with a capital but are shown in the middle of a line. "Gain 3" becomes "gain
// 3", while two capitals in a row are taken for an abbreviation and kept. A first letter outside A
// to Z, such as an accented one, is left alone.
std::string LowerFirst(std::string p_text) {
  if (!p_text.empty() && p_text[0] >= 'A' && p_text[0] <= 'Z' &&
      !(p_text.size() > 1 && p_text[1] >= 'A' && p_text[1] <= 'Z'))
    p_text[0] = static_cast<char>(p_text[0] - 'A' + 'a');
  return p_text;
}

// Each of the three types has its own Powers(), so the type has to be found first. Null means an
// element of another type, which is not the same as an empty list.
const std::vector<Power*>* PowersOf(const Element* p_element) {
  if (const auto* card = dynamic_cast<const CardElement*>(p_element)) return &card->Powers();
  if (const auto* obelon = dynamic_cast<const ObelonElement*>(p_element)) return &obelon->Powers();
  if (const auto* progress = dynamic_cast<const ProgressElement*>(p_element)) return &progress->Powers();
  return nullptr;
}

// The card of the seat that gave the link.
const CardElement* CardGiving(const PlayerSO* p_seat, const ChainLinkElement* p_link) {
  // The first match in the city's order wins. Null is a normal result when no card held carries
  // the link, and CostText then names the link itself.
  for (const CardElement* card : p_seat->Cards())
    if (card != nullptr && card->ChainLink() == p_link) return card;
  return nullptr;
}

// A card can give a link, be free through one, do both or do neither; with neither the text is
// empty and callers leave out its separator.
std::string LinksText(const CardElement* p_card) {
  std::vector<std::string> parts;
  if (p_card->ChainLink() != nullptr) parts.push_back(Tr("link/gives", {{"name", DisplayName(p_card->ChainLink())}}));
  if (p_card->LinkCost() != nullptr) parts.push_back(Tr("link/needs", {{"name", DisplayName(p_card->LinkCost())}}));
  return Join(parts, Tr("semicolon"));
}

// Builds one city's block, a heading and then one wrapped entry per kind of holding. p_isSeat
// changes the heading alone, so both cities show the same details.
std::string PlayerText(const PlayerSO* p_player, bool p_isSeat, std::size_t p_width) {
  std::string text;
  // Entries after the heading begin with two spaces and their continuation lines with four, so a
  // wrapped list stays apart from the next entry.
  auto line = [&](const std::string& p_line) { text += Wrapped(p_line, p_width, 4); };
  line(Tr(p_isSeat ? "city/headYou" : "city/head", {{"name", DisplayName(p_player)},
                                                    {"coins", TrCount("coins", p_player->Gold())},
                                                    {"shields", TrCount("shields", p_player->Shields())},
                                                    {"points", TrCount("points", p_player->VictoryPoints())}}));
  // One list serves all the sections, so it must be cleared before each new one or the previous
  // section's names would be printed again.
  std::vector<std::string> parts;
  for (const auto& [resource, count] : p_player->ResourcesList())
    if (resource != nullptr && count > 0) parts.push_back(DisplayName(resource) + " " + std::to_string(count));
  line("  " + Tr("city/production", {{"list", parts.empty() ? Tr("none") : Join(parts, ", ")}}));
  parts.clear();
  for (const auto& [symbol, count] : p_player->ScientificSymbols())
    if (symbol != nullptr && count > 0)
      parts.push_back(DisplayName(symbol) + (count > 1 ? " x" + std::to_string(count) : ""));
  line("  " + Tr("city/symbols", {{"list", parts.empty() ? Tr("none") : Join(parts, ", ")}}));
  // The cards by colour, with their names.
  std::map<int, std::pair<std::string, std::vector<std::string>>> byColor;
  // The map is keyed by colour rank, so walking it later gives the groups in city order, while the
  // cards inside a group keep the order in which the city holds them.
  for (const CardElement* card : p_player->Cards()) {
    if (card == nullptr) continue;
    auto& entry = byColor[ColorRank(card->CardColor())];
    entry.first = ColorOf(card);
    entry.second.push_back(DisplayName(card));
  }
  parts.clear();
  for (const auto& [rank, entry] : byColor) parts.push_back(entry.first + Tr("colon") + Join(entry.second, ", "));
  line("  " + Tr("city/cards", {{"list", parts.empty() ? Tr("none") : Join(parts, Tr("semicolon"))}}));
  parts.clear();
  // ChainLinks() may name the same link more than once; the set lets its first appearance through
  // and the list keeps that order.
  std::set<const ChainLinkElement*> seen;
  for (const ChainLinkElement* link : p_player->ChainLinks())
    if (link != nullptr && seen.insert(link).second) parts.push_back(DisplayName(link));
  // Unlike the other sections, this one is left out when empty instead of showing "none".
  if (!parts.empty()) line("  " + Tr("city/links", {{"list", Join(parts, ", ")}}));
  parts.clear();
  for (const ObelonElement* obelon : p_player->Obelons())
    if (obelon != nullptr)
      parts.push_back(DisplayName(obelon) + " (" + Tr(obelon->IsBuild() ? "city/built" : "city/notBuilt") + ")");
  line("  " + Tr("city/monuments", {{"list", parts.empty() ? Tr("none") : Join(parts, ", ")}}));
  parts.clear();
  for (const ProgressElement* progress : p_player->Progress())
    if (progress != nullptr) parts.push_back(DisplayName(progress));
  line("  " + Tr("city/tokens", {{"list", parts.empty() ? Tr("none") : Join(parts, ", ")}}));
  return text;
}

// The slots a slot covers and the slots that cover it, by index, as the layout's data gives them.
struct SlotLinks {
  // Both lists hold positions in the vector of slots given to Links, and those positions also
  // identify slots in LayoutRows and LayoutCells.
  std::vector<std::size_t> covers, coveredBy;
};
// The result has one entry per slot, in the same order. A null slot keeps two empty lists, so the
// positions after it do not move.
std::vector<SlotLinks> Links(const std::vector<CardSlot*>& p_slots) {
  std::vector<SlotLinks> links(p_slots.size());
  // Indexes below 0 or past the last slot are dropped here, so the code that follows can use the
  // lists as subscripts without checking again.
  auto keep = [&](const std::vector<int32_t>& p_indexes, std::vector<std::size_t>& o_list) {
    for (const int32_t index : p_indexes)
      if (index >= 0 && static_cast<std::size_t>(index) < p_slots.size())
        o_list.push_back(static_cast<std::size_t>(index));
  };
  for (std::size_t i = 0; i < p_slots.size(); ++i) {
    if (p_slots[i] == nullptr) continue;
    keep(p_slots[i]->IndexRecouvre(), links[i].covers);
    keep(p_slots[i]->IndexEstRecouvertePar(), links[i].coveredBy);
  }
  return links;
}

// Rows of a layout: slots are listed row by row, so a row is a run of slot indexes; a slot starts a new
// row when it covers a slot of the row being read, or shares neither a covering nor a covered slot with
// it. A slot that neither covers nor is covered joins the row before or after it, the back or front
// row when it can.
std::vector<std::vector<std::size_t>> LayoutRows(const std::vector<SlotLinks>& p_links) {
  // Such a slot says nothing about where rows begin, so the first pass skips it and the second
  // places it by its neighbours.
  auto isolated = [&](std::size_t p_index) {
    return p_links[p_index].covers.empty() && p_links[p_index].coveredBy.empty();
  };
  auto shares = [](const std::vector<std::size_t>& p_a, const std::vector<std::size_t>& p_b) {
    for (const std::size_t a : p_a)
      if (std::find(p_b.begin(), p_b.end(), a) != p_b.end()) return true;
    return false;
  };
  std::vector<std::vector<std::size_t>> rows;
  // -1 marks a slot without a row yet; after the first pass those are exactly the isolated ones.
  std::vector<int> rowOf(p_links.size(), -1);
  for (std::size_t i = 0; i < p_links.size(); ++i) {
    if (isolated(i)) continue;
    bool newRow = rows.empty();
    if (!newRow) {
      // Example: slots 0 and 1 lie at the back, 2 covers 0, 3 covers both and 4 covers 1. Slot 1
      // joins 0 because 3 covers both; 2 covers 0, so it opens a row; 3 shares 0 with 2, and 4
      // shares 1 with 3. The rows are {0, 1} and {2, 3, 4}.
      bool covers = false, sibling = false;
      for (std::size_t member : rows.back()) {
        if (std::find(p_links[i].covers.begin(), p_links[i].covers.end(), member) != p_links[i].covers.end())
          covers = true;
        if (shares(p_links[i].coveredBy, p_links[member].coveredBy) ||
            shares(p_links[i].covers, p_links[member].covers))
          sibling = true;
      }
      // Covering a member of the row decides by itself, even when the slot also shares a neighbour
      // with another member.
      newRow = covers || !sibling;
    }
    if (newRow) rows.emplace_back();
    rows.back().push_back(i);
    rowOf[i] = static_cast<int>(rows.size()) - 1;
  }
  // With no linked slot at all there is no row yet; this empty one gives the isolated slots a row
  // 0 to join.
  if (rows.empty()) rows.emplace_back();
  const int last = static_cast<int>(rows.size()) - 1;
  for (std::size_t i = 0; i < p_links.size(); ++i) {
    if (rowOf[i] >= 0) continue;
    // The rows of the nearest linked slots on either side in index order, or -1 when that side has
    // none.
    int before = -1, after = -1;
    // The test lowers j before the body runs, so the unsigned index goes from i - 1 down to 0 and
    // stops without wrapping round.
    for (std::size_t j = i; j-- > 0;)
      if (!isolated(j)) {
        before = rowOf[j];
        break;
      }
    for (std::size_t j = i + 1; j < p_links.size(); ++j)
      if (!isolated(j)) {
        after = rowOf[j];
        break;
      }
    const auto outer = [last](int p_row) { return p_row == 0 || p_row == last; };
    // The row before is the default. With rows 0 to 4, a slot between rows 3 and 4 goes to 4,
    // since that is an outer row and 3 is not; one between rows 0 and 1 stays in 0.
    int row = before >= 0 ? before : (after >= 0 ? after : 0);
    if (after >= 0 && outer(after) && !(before >= 0 && outer(before))) row = after;
    rowOf[i] = row;
    rows[static_cast<std::size_t>(row)].push_back(i);
  }
  // Isolated slots were appended at the end of their row. LayoutCells takes a slot's place in the
  // row as its column, so index order has to be restored.
  for (auto& row : rows) std::sort(row.begin(), row.end());
  return rows;
}

}  // namespace

// The id is read through each concrete type, so a new kind of element with a NameID needs its own
// branch here. Without one it falls to the last line, which uses the end of the asset's name as
// both id and fallback.
std::string DisplayName(const Element* p_element) {
  if (p_element == nullptr) return Tr("none");
  if (const auto* card = dynamic_cast<const CardElement*>(p_element))
    return Translated(card->NameID(), LastSegment(card->Name()));
  if (const auto* obelon = dynamic_cast<const ObelonElement*>(p_element))
    return Translated(obelon->NameID(), LastSegment(obelon->Name()));
  if (const auto* progress = dynamic_cast<const ProgressElement*>(p_element))
    return Translated(progress->NameID(), LastSegment(progress->Name()));
  if (const auto* symbol = dynamic_cast<const ScientificSymbol*>(p_element))
    return Translated(symbol->NameID(), LastSegment(symbol->Name()));
  if (const auto* link = dynamic_cast<const ChainLinkElement*>(p_element))
    return Translated(link->NameID(), LastSegment(link->Name()));
  if (const auto* color = dynamic_cast<const CardColor*>(p_element)) return ColorName(color);
  return Translated(LastSegment(p_element->Name()), LastSegment(p_element->Name()));
}

std::string DisplayName(const PlayerSO* p_player) {
  if (p_player == nullptr) return Tr("nobody");
  // A player who has no pseudo is shown by the last segment of the asset's name.
  return p_player->Pseudo().empty() ? LastSegment(p_player->Name()) : p_player->Pseudo();
}

// What the card costs this seat at this moment: its chain links, resources and coins all count, so
// the result is out of date after a move. A null seat or card gives a default ShownCost.
ShownCost CardCostFor(PlayerSO* p_seat, CardElement* p_card) {
  ShownCost cost;
  if (p_seat == nullptr || p_card == nullptr) return cost;
  if (p_card->LinkCost() != nullptr && p_seat->HasChainLink(p_card->LinkCost())) {
    // The build step takes nothing for a card its chain link makes free.
    cost.link = p_card->LinkCost();
    cost.linkCard = CardGiving(p_seat, cost.link);
    cost.purchase = Purchase(cost.link);
    cost.payable = true;
    return cost;
  }
  // Without the link the seat works out what it must buy, and the card is payable when its coins
  // cover the total, printed coins and trade together.
  cost.purchase = p_seat->ComputeCardCost(p_card);
  cost.coins = cost.purchase.GetTotalGoldCost();
  cost.payable = p_seat->Gold() >= cost.coins;
  return cost;
}

ShownCost ObelonCostFor(PlayerSO* p_seat, ObelonElement* p_obelon) {
  ShownCost cost;
  if (p_seat == nullptr || p_obelon == nullptr) return cost;
  cost.purchase = p_seat->ComputeObelonCost(p_obelon);
  cost.coins = cost.purchase.GetTotalGoldCost();
  // The seat's own CanPay decides here, where a card's cost is compared with the coins directly.
  cost.payable = p_seat->CanPay(p_obelon);
  return cost;
}

// Writes the total, then its parts, then a note when the seat cannot pay. For 1 printed coin and
// two units of a resource at 3 each with a base price of 2, the parts are the coin, then "2", the
// resource's name, the "each" text with 3, and "(2 + 1)".
std::string CostText(const ShownCost& p_cost, const PlayerSO* p_seat) {
  // Tested before the free case, so that a card free through its link says which card made it so.
  if (p_cost.link != nullptr)
    return Tr("cost/chain",
              {{"card", p_cost.linkCard != nullptr ? DisplayName(p_cost.linkCard) : DisplayName(p_cost.link)}});
  if (p_cost.coins == 0) return Tr("cost/free");
  std::vector<std::string> parts;
  if (p_cost.purchase.GoldCost() > 0) parts.push_back(TrCount("coins", p_cost.purchase.GoldCost()));
  // Each resource bought, with its trade price: the base price plus what the opponent makes, or fixed.
  std::vector<std::pair<ResourceElement*, int>> bought;
  // The purchase has one entry per unit, so equal resources are counted together; a vector keeps
  // them in the order of purchase, which a map keyed by pointer would not.
  for (const auto& entry : p_cost.purchase.ResourcesToBuy()) {
    auto found =
        std::find_if(bought.begin(), bought.end(), [&](const auto& p_b) { return p_b.first == entry.Resource; });
    if (found == bought.end())
      bought.emplace_back(entry.Resource, 1);
    else
      ++found->second;
  }
  for (const auto& [resource, count] : bought) {
    // A group shows a single price, taken from the last entry for its resource.
    int price = 0;
    for (const auto& entry : p_cost.purchase.ResourcesToBuy())
      if (entry.Resource == resource) price = entry.Cost;
    std::string why;
    if (p_seat != nullptr && p_seat->Resources() != nullptr) {
      // The seat's trade rule explains the price. A fixed price is named as such, a price above
      // the base is split into base and surcharge, and a price at the base needs no explanation.
      const PlayerResources::ResourceCost rule = p_seat->Resources()->GetResourceCostStruct(resource);
      if (rule.Fixed)
        why = Tr("cost/fixed");
      else if (price > rule.BaseCost)
        why = "(" + std::to_string(rule.BaseCost) + " + " + std::to_string(price - rule.BaseCost) + ")";
    }
    parts.push_back((count > 1 ? std::to_string(count) + " " : std::string()) + DisplayName(resource) + " " +
                    (count > 1 ? Tr("cost/each", {{"price", std::to_string(price)}}) : std::to_string(price)) +
                    (why.empty() ? "" : " " + why));
  }
  std::string text = TrCount("coins", p_cost.coins);
  // When printed coins are the whole cost, the breakdown would repeat the total, as in "3 coins: 3
  // coins", so it is left out. A single bought resource keeps its breakdown, because that names
  // the resource.
  if (!(parts.size() == 1 && p_cost.purchase.ResourcesToBuy().empty())) text += Tr("colon") + Join(parts, " + ");
  if (!p_cost.payable) text += ", " + Tr("cost/cannotPay");
  return text;
}

// The element's own help text comes first, and the wording built from its powers is used when
// there is none. An empty result means neither gave any words, and callers choose what to show
// then.
std::string GivesText(const Element* p_element) {
  if (p_element == nullptr) return {};
  // A copy, since it is put on one line and loses its closing spaces and full stops: callers put
  // more text after it.
  std::string help = p_element->Help();
  for (char& c : help)
    if (c == '\n') c = ' ';
  while (!help.empty() && (help.back() == ' ' || help.back() == '.')) help.pop_back();
  if (!help.empty()) return LowerFirst(help);
  std::vector<std::string> parts;
  if (const auto* powers = PowersOf(p_element))
    for (const Power* power : *powers)
      if (std::string part = PowerText(power); !part.empty()) parts.push_back(part);
  return Join(parts, ", ");
}

// Places the slots in half-card columns, so that a card can sit midway between two others.
// Neighbours in a row are 2 apart, and a row resting on another is usually shifted by 1. The cells
// come back numbered from 1, row by row and left to right; these are the numbers printed on the
// board.
std::vector<LayoutCell> LayoutCells(const CardsPyramid& p_pyramid) {
  const std::vector<CardSlot*>& slots = p_pyramid.Slots();
  const std::vector<SlotLinks> links = Links(slots);
  const auto rows = LayoutRows(links);
  std::vector<int> half(slots.size(), 0);
  std::vector<bool> placed(slots.size(), false);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    if (row.empty()) continue;
    // The row's start, from a slot that lies on two placed slots (between them), else on one (half a
    // card out from it, toward the row's nearer end).
    int start = 0;
    bool found = false;
    // The first pass looks through the whole row for a slot on two placed ones, which fixes the
    // position exactly; the second settles for a slot on one. A row with neither, such as the
    // first, starts at 0.
    for (int pass = 0; pass < 2 && !found; ++pass)
      for (std::size_t k = 0; k < row.size() && !found; ++k) {
        std::vector<int> under;
        for (const std::size_t below : links[row[k]].covers)
          if (placed[below]) under.push_back(half[below]);
        // How far the slot lies from its row's start; taking it off turns the slot's own column
        // into the start of the row.
        const int offset = 2 * static_cast<int>(k);
        if (pass == 0 && under.size() >= 2) {
          // With the row below at 0 and 2 and the middle one of three slots on both, k is 1 and
          // the start is (0 + 2) / 2 - 2 = -1, so the row takes -1, 1 and 3.
          start = (*std::min_element(under.begin(), under.end()) + *std::max_element(under.begin(), under.end())) / 2 -
                  offset;
          found = true;
        } else if (pass == 1 && under.size() == 1) {
          // Two slots on a single one at 0 agree: the first gives 0 - 1 - 0 = -1, the second 0 + 1
          // - 2 = -1.
          start = under[0] + (k * 2 < row.size() ? -1 : 1) - offset;
          found = true;
        }
      }
    for (std::size_t k = 0; k < row.size(); ++k) {
      half[row[k]] = start + 2 * static_cast<int>(k);
      // Marked row by row, so later rows measure themselves against columns that are already
      // final.
      placed[row[k]] = true;
    }
  }
  // Starts can be negative, as in a row that widens toward the player. Taking off the smallest
  // puts the leftmost card at 0 and keeps all distances.
  const int least = slots.empty() ? 0 : *std::min_element(half.begin(), half.end());
  std::vector<LayoutCell> cells;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t slot : rows[r]) cells.push_back({slot, static_cast<int>(r), half[slot] - least, 0});
  std::stable_sort(cells.begin(), cells.end(), [](const LayoutCell& p_a, const LayoutCell& p_b) {
    return p_a.row != p_b.row ? p_a.row < p_b.row : p_a.halfColumn < p_b.halfColumn;
  });
  // Numbered after the sort, so the numbers follow reading order and not slot index. They start at
  // 1, which leaves 0 free for LayoutNumber to mean "not in the layout".
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i].number = static_cast<int>(i) + 1;
  return cells;
}

// Works out the layout again on each call, so the number agrees with the one LayoutText prints for
// the same pyramid. A card without a slot gives 0.
int LayoutNumber(const CardsPyramid& p_pyramid, const CardElement* p_card) {
  const CardSlot* slot = p_pyramid.GetCardSlot(p_card);
  if (slot == nullptr) return 0;
  for (const LayoutCell& cell : LayoutCells(p_pyramid))
    if (p_pyramid.Slots()[cell.slot] == slot) return cell.number;
  return 0;
}

std::string LayoutText(const CardsPyramid& p_pyramid, std::size_t p_width) {
  // Each card is a cell of six characters; a half card is three.
  constexpr int k_cell = 6;
  const std::vector<LayoutCell> cells = LayoutCells(p_pyramid);
  std::string text;
  int lastRow = -1;
  // The row being gathered: each card's half column and its padded mark.
  std::vector<std::pair<int, std::string>> line;
  // Writes the gathered row and empties it. It does nothing on an empty row, so the call made
  // before the first card adds no blank line.
  auto flush = [&]() {
    if (line.empty()) return;
    // Cards that do not fit the width go on a line of their own, each keeping its place.
    int shift = 0;
    std::string out = "  ";
    for (const auto& [column, cell] : line) {
      // Half columns 0, 2 and 4 land at characters 2, 8 and 14, one cell apart.
      int at = 2 + (column - shift) * 3;
      // The size test keeps the first card of a line where it is even on a terminal too narrow for
      // it, so no line comes out blank.
      if (at + k_cell > static_cast<int>(p_width) && out.size() > 2) {
        while (!out.empty() && out.back() == ' ') out.pop_back();
        text += out + "\n";
        out = "  ";
        // The rest of the row is measured from this card: it goes to character 2, and a card two
        // half columns further on goes to 8.
        shift = column;
        at = 2;
      }
      while (static_cast<int>(out.size()) < at) out += ' ';
      out += cell;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    text += out + "\n";
    line.clear();
  };
  for (const LayoutCell& cell : cells) {
    if (cell.row != lastRow) flush();
    lastRow = cell.row;
    const CardSlot* slot = p_pyramid.Slots()[cell.slot];
    const std::string number = std::to_string(cell.number);
    // The mark tells the slot's state: "--" is empty, "#5" face down, "[5]" can be taken now, and
    // a bare 5 is face up but not playable. The marks are plain ASCII, so their size in bytes is
    // also their width.
    std::string shown;
    if (slot == nullptr || slot->IsEmpty())
      shown = " -- ";
    else if (!slot->CardVisible())
      shown = "#" + number;
    else if (p_pyramid.IsCardPlayable(slot->Card()))
      shown = "[" + number + "]";
    else
      shown = " " + number;
    while (shown.size() < static_cast<std::size_t>(k_cell)) shown += ' ';
    line.emplace_back(cell.halfColumn, shown);
  }
  // Rows are written when the next one begins, so the last one has to be written here.
  flush();
  return text;
}

std::string MilitaryText(const GameAccessors* p_accessors, std::size_t p_width) {
  const MilitaryTrack* track = p_accessors != nullptr ? p_accessors->MilitaryTrack() : nullptr;
  // An empty track must leave here: last would be -1 below, and std::clamp requires its lower
  // bound not to exceed its upper one.
  if (track == nullptr || track->Blocks().empty()) return Tr("military/none") + "\n";
  const auto& blocks = track->Blocks();
  const int last = static_cast<int>(blocks.size()) - 1;
  // Both positions are kept on the track, because they are used to draw the pawn and to count
  // steps.
  const int front = std::clamp(track->Frontline(), 0, last);
  const int start = std::clamp(track->StartFrontline(), 0, last);
  // The middle |, the ends (capitals) #, each zone by its points; the pawn ^ on the line below, so it
  // hides nothing.
  std::string row;
  // One character per block, so a block's index is also its place in the drawing. Ends and middle
  // are chosen before the points; zones worth 0, or 10 and more, stay a dot because they have no
  // single digit.
  for (int i = 0; i <= last; ++i) {
    const MilitaryBlock* block = blocks[static_cast<std::size_t>(i)];
    char c = '.';
    if (i == 0 || i == last)
      c = '#';
    else if (i == start)
      c = '|';
    else if (block != nullptr && block->VictoryPoint() > 0 && block->VictoryPoint() < 10)
      c = static_cast<char>('0' + block->VictoryPoint());
    row += c;
  }
  std::string text = Wrapped(
      Tr("military/line", {{"player", DisplayName(track->Player())}, {"opponent", DisplayName(track->Opponent())}}),
      p_width, 4);
  // The three characters of "  [" come before block 0, so the pawn at block n stands under
  // character 3 + n.
  text += "  [" + row + "]\n" + std::string(3 + static_cast<std::size_t>(front), ' ') + "^\n";
  // The zones, from the middle outwards, as the content sets them.
  std::vector<std::string> zones;
  const MilitaryBlock* previous = nullptr;
  // One half of the track is described, from the block after the middle to the one before the end,
  // with distances counted from the middle.
  for (int i = start + 1; i < last; ++i) {
    const MilitaryBlock* block = blocks[static_cast<std::size_t>(i)];
    // Neighbouring positions may hold the same block object, which makes them one zone; its later
    // positions are skipped here.
    if (block == nullptr || block == previous) continue;
    previous = block;
    // With the middle at 9 and one block at positions 10 to 12, first is 10 and end reaches 12, so
    // the zone reads from 1 to 3.
    int first = i, end = i;
    while (end + 1 < last && blocks[static_cast<std::size_t>(end) + 1] == block) ++end;
    std::string zone = Tr("military/zone", {{"from", std::to_string(first - start)},
                                            {"to", std::to_string(end - start)},
                                            {"points", TrCount("points", block->VictoryPoint())}});
    if (const MilitaryGoldBlock* gold = block->AsGoldBlock(); gold != nullptr && gold->GoldLoose() > 0)
      zone += " " + Tr("military/looting", {{"coins", TrCount("coins", gold->GoldLoose())}});
    zones.push_back(zone);
  }
  text += Wrapped(
      "  " + Tr("military/legend", {{"zones", Join(zones, Tr("semicolon"))}, {"end", std::to_string(last - start)}}),
      p_width, 4);
  // Null means that nobody is behind, and the line about the lead is left out. Otherwise the
  // leader is the loser's opponent, whose name is the one shown.
  const PlayerSO* loser = track->GetMilitaryLoser();
  if (loser != nullptr)
    text += Wrapped(
        "  " + Tr("military/leads",
                  {{"name", DisplayName(loser->Opponant())},
                   {"steps", TrCount("steps", std::abs(front - start))},
                   {"points",
                    TrCount("points", track->CurrentBlock() != nullptr ? track->CurrentBlock()->VictoryPoint() : 0)},
                   {"left", TrCount("steps", track->ShieldNeededForSupremacy())}}),
        p_width, 4);
  return text;
}

// Puts the whole board together from the seat's point of view: the costs are what p_seat would
// pay, and its city comes before the opponent's. The sections go from the cards on offer to the
// cities and the military track.
std::string BoardText(const GameAccessors* p_accessors, PlayerSO* p_seat, std::size_t p_width) {
  std::string text;
  if (p_accessors == nullptr || p_seat == nullptr) return Tr("noBoard") + "\n";
  const BoardCardsContainer* board = p_accessors->BoardCards();
  const CardsPyramid* pyramid = board != nullptr ? board->CardsPyramid() : nullptr;
  // Without a pyramid there are no cards laid out, and the obelons still on the board are counted
  // instead.
  if (pyramid != nullptr) {
    text += Wrapped(Tr("layout/head", {{"age", std::to_string(board->Age())}}), p_width, 2);
    text += LayoutText(*pyramid, p_width);
    // Every face-up card, covered or not, with its effect, links and cost.
    std::vector<std::pair<int, CardElement*>> faceUp;
    // The same cells as the drawing above, so each number in the list matches a mark in the
    // picture. Face-down cards are left out, which keeps their names hidden from the player.
    for (const LayoutCell& cell : LayoutCells(*pyramid)) {
      const CardSlot* slot = pyramid->Slots()[cell.slot];
      if (slot != nullptr && !slot->IsEmpty() && slot->CardVisible()) faceUp.emplace_back(cell.number, slot->Card());
    }
    std::sort(faceUp.begin(), faceUp.end(), [](const auto& p_a, const auto& p_b) { return p_a.first < p_b.first; });
    for (const auto& [number, card] : faceUp) {
      const bool playable = pyramid->IsCardPlayable(card);
      std::string entry = (playable ? "[" + std::to_string(number) + "]" : " " + std::to_string(number) + " ");
      // Lines up the last digit: "[12]", " [7]" and "  7" all have it in the third column. Wrapped
      // keeps these leading spaces.
      if (number < 10) entry = " " + entry;
      entry += " " + DisplayName(card) + " (" + ColorOf(card) + ")";
      const std::string gives = GivesText(card);
      if (!gives.empty()) entry += " " + Tr("gives", {{"what", gives}});
      const std::string links = LinksText(card);
      if (!links.empty()) entry += Tr("semicolon") + links;
      // Shown for covered cards as well, so the player can plan for a card that is not playable
      // yet.
      entry += Tr("semicolon") + Tr("cost/label", {{"cost", CostText(CardCostFor(p_seat, card), p_seat)}});
      text += Wrapped(entry, p_width, 7);
    }
  } else if (p_accessors->BoardObelons() != nullptr) {
    text += Tr("layout/draft",
               {{"monuments", TrCount("monuments", static_cast<int>(p_accessors->BoardObelons()->Objects().size()))}}) +
            "\n";
  }
  // An empty discard is not mentioned, while the token heading below appears even with no tokens
  // and then says "none".
  if (const CardsContainer* discard = p_accessors->Discard(); discard != nullptr && !discard->Objects().empty()) {
    std::vector<std::string> names;
    for (const CardElement* card : discard->Objects()) names.push_back(DisplayName(card));
    text += Wrapped(Tr("board/discard", {{"list", Join(names, ", ")}}), p_width, 4);
  }
  if (const ProgressContainer* tokens = p_accessors->BoardProgress(); tokens != nullptr) {
    text += Tr("board/tokens") + (tokens->Objects().empty() ? " " + Tr("none") : std::string()) + "\n";
    for (const ProgressElement* token : tokens->Objects())
      text += Wrapped("  " + DisplayName(token) + Tr("colon") + GivesText(token), p_width, 4);
  }
  text += PlayerText(p_seat, true, p_width);
  // The opponent is optional here; without one the board shows the seat's city alone.
  if (p_seat->Opponant() != nullptr) text += PlayerText(p_seat->Opponant(), false, p_width);
  text += MilitaryText(p_accessors, p_width);
  return text;
}

// Lists what the seat can answer to the open order, with the same numbers the player types.
std::string ChoicesText(const ConsoleChoices& p_choices, std::size_t p_width) {
  std::string text;
  PlayerSO* seat = p_choices.seat;
  // The obelons get a list of their own when one may be built, each with its gain and its cost for
  // this seat. Their numbers count through p_choices.obelons, apart from the numbers of the moves.
  if (p_choices.order == ConsoleOrder::BuildOrSell && seat != nullptr && !p_choices.obelons.empty()) {
    text += Tr("choices/monuments") + "\n";
    for (std::size_t i = 0; i < p_choices.obelons.size(); ++i) {
      const std::string gives = GivesText(p_choices.obelons[i]);
      text +=
          Wrapped("  " + Tr("choices/monument", {{"m", std::to_string(i + 1)},
                                                 {"name", DisplayName(p_choices.obelons[i])},
                                                 {"gives", gives},
                                                 {"cost", CostText(ObelonCostFor(seat, p_choices.obelons[i]), seat)}}),
                  p_width, 6);
    }
  }
  text += Tr("choices/moves") + "\n";
  if (p_choices.moves.empty()) text += "  " + Tr("choices/none") + "\n";
  // Move 1 is moves[0]; whatever turns a typed number back into a move has to take off the same 1.
  for (std::size_t i = 0; i < p_choices.moves.size(); ++i)
    text += Wrapped("  " + std::to_string(i + 1) + ") " + p_choices.moves[i].text, p_width, 6);
  return text;
}

// Describes one element in full, whether or not it can be taken now. Cards and obelons have costs
// to show, and everything else is headed as a token. Without a seat the printed cost still
// appears, but not what it would cost now.
std::string InfoText(const Element* p_element, PlayerSO* p_seat, std::size_t p_width) {
  if (p_element == nullptr) return {};
  std::vector<std::string> lines;
  if (const auto* card = dynamic_cast<const CardElement*>(p_element)) {
    lines.push_back(Tr("info/card",
                       {{"name", DisplayName(card)}, {"colour", ColorOf(card)}, {"age", std::to_string(card->Age())}}));
    // The cost as the card states it, before chain links, production and trade; the line after it
    // gives what the seat would really pay.
    std::vector<std::string> printed;
    if (card->GoldCost() > 0) printed.push_back(TrCount("coins", card->GoldCost()));
    for (const ResourceElement* resource : card->ResourcesCost()) printed.push_back(DisplayName(resource));
    lines.push_back(Tr("info/printed", {{"cost", printed.empty() ? Tr("cost/free") : Join(printed, ", ")}}));
    if (p_seat != nullptr)
      lines.push_back(
          Tr("cost/label", {{"cost", CostText(CardCostFor(p_seat, const_cast<CardElement*>(card)), p_seat)}}));
    if (const std::string links = LinksText(card); !links.empty()) lines.push_back(links);
  } else if (const auto* obelon = dynamic_cast<const ObelonElement*>(p_element)) {
    lines.push_back(Tr("info/monument", {{"name", DisplayName(obelon)}}));
    std::vector<std::string> printed;
    if (obelon->GoldCost() > 0) printed.push_back(TrCount("coins", obelon->GoldCost()));
    for (const ResourceElement* resource : obelon->ResourcesCost()) printed.push_back(DisplayName(resource));
    lines.push_back(Tr("info/printed", {{"cost", printed.empty() ? Tr("cost/free") : Join(printed, ", ")}}));
    if (p_seat != nullptr) {
      const auto& mine = p_seat->Obelons();
      // A current price is given for an obelon that this seat holds and has yet to build. For the
      // opponent's, one still on the board or one already built, the printed cost has to do.
      if (std::find(mine.begin(), mine.end(), obelon) != mine.end() && !obelon->IsBuild())
        lines.push_back(
            Tr("cost/label", {{"cost", CostText(ObelonCostFor(p_seat, const_cast<ObelonElement*>(obelon)), p_seat)}}));
    }
    lines.push_back(Tr(obelon->IsBuild() ? "city/built" : "city/notBuilt"));
  } else {
    lines.push_back(Tr("info/token", {{"name", DisplayName(p_element)}}));
  }
  const std::string gives = GivesText(p_element);
  // Unlike the board's card list, which drops an empty gain, this says "none", so the player sees
  // that the question was answered.
  lines.push_back(Tr("gives", {{"what", gives.empty() ? Tr("none") : gives}}));
  std::string text;
  // The heading starts at the margin and the details are set in by two spaces; continuation lines
  // take four.
  for (std::size_t i = 0; i < lines.size(); ++i) text += Wrapped((i == 0 ? "" : "  ") + lines[i], p_width, 4);
  return text;
}

}  // namespace Tarvo
