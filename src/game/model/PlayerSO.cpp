/*
 * Holds one player's match state and answers what the player can build, what it costs and what it
 * scores. Init has to run first: it sets the owners and creates PlayerCards and PlayerResources,
 * without which many queries fall back to 0 or an empty list. Guards such as CanBuildCard and
 * CanPay change nothing, and Pay does not repeat them, so asking, paying and adding are separate
 * steps for the caller. The running points are adjusted during play, while CalculScores recounts
 * each category from what the player holds.
 */
#include "game/model/PlayerSO.h"

#include <algorithm>

#include "common/variables/Variables.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/Kinds.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerCards.h"
#include "game/model/PlayerCounter.h"
#include "game/model/PlayerResources.h"
#include "game/model/Power.h"
#include "game/model/PowerContext.h"
#include "game/model/PowerProc.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/model/ResourcesContainer.h"

namespace Tarvo {

namespace {

const std::vector<CardElement*> k_noCards;
const std::vector<ProgressElement*> k_noProgress;
const std::vector<ObelonElement*> k_noObelons;
const DictionaryContainer<ScientificSymbol>::Map k_noSymbols;
const DictionaryContainer<ResourceElement>::Map k_noResources;

// Trade price with which a player starts every match.
constexpr int k_defaultResourceCost = 2;
constexpr int k_startGold = 7;

}  // namespace

// ---- DynamicVPPower ----

PlayerSO::DynamicVPPower::DynamicVPPower(Tarvo::Power* p_power, PlayerSO* p_player)
    : Power(p_power), VictoryPoints(0), Player(p_player) {
  // Fills VictoryPoints from its starting 0, so AddDynamicVPPower can add the whole value to the
  // running points.
  ComputeVictoryPoints(false);
}

// Returns the change since the stored value, not the points themselves. With 3 stored and 5 now,
// it returns 2. A simulated call keeps 3 stored, so the next call returns 2 again; a real call
// stores 5 and the next returns 0.
int PlayerSO::DynamicVPPower::ComputeVictoryPoints(bool p_simulate) {
  const int points = Power != nullptr ? Power->CalculGainGetEffect(Player) : 0;
  const int change = points - VictoryPoints;
  if (!p_simulate) {
    VictoryPoints = points;
  }
  return change;
}

std::string PlayerSO::DynamicVPPower::ToString() const { return Power != nullptr ? Power->Name() : std::string(); }

// ---- PlayerSO ----

PlayerSO::PlayerSO() = default;
PlayerSO::~PlayerSO() = default;

const std::vector<CardElement*>& PlayerSO::Cards() const {
  return m_cards != nullptr ? m_cards->CardsList() : k_noCards;
}

const std::vector<ProgressElement*>& PlayerSO::Progress() const {
  return m_progress != nullptr ? m_progress->Objects() : k_noProgress;
}

const std::vector<ObelonElement*>& PlayerSO::Obelons() const {
  return m_obelons != nullptr ? m_obelons->Objects() : k_noObelons;
}

int PlayerSO::Gold() const { return m_gold != nullptr ? m_gold->Value() : 0; }

int PlayerSO::Shields() const { return m_shields != nullptr ? m_shields->Value() : 0; }

void PlayerSO::SetShields(int p_value) {
  if (m_shields != nullptr) {
    m_shields->SetValue(p_value);
  }
}

int PlayerSO::VictoryPoints() const { return m_victoryPoints != nullptr ? m_victoryPoints->Value() : 0; }

void PlayerSO::SetVictoryPoints(int p_value) {
  if (m_victoryPoints != nullptr) {
    m_victoryPoints->SetValue(p_value);
  }
}

const DictionaryContainer<ScientificSymbol>::Map& PlayerSO::ScientificSymbols() const {
  return m_scientificSymbols != nullptr ? m_scientificSymbols->Objects() : k_noSymbols;
}

const DictionaryContainer<ResourceElement>::Map& PlayerSO::ResourcesList() const {
  return m_containerResources != nullptr ? m_containerResources->Objects() : k_noResources;
}

int PlayerSO::YellowCardsCount() const {
  const ElementManager* elements = PowerContext::Elements();
  return m_cards != nullptr && elements != nullptr ? m_cards->CountOf(elements->YellowCard()) : 0;
}

// The order matters: owners are set first, so the hooks and events raised by later steps find this
// player, and the opening coins come after the resets. Each call makes new PlayerCards and
// PlayerResources, so pointers to the former ones must not be kept.
void PlayerSO::Init() {
  // 1. This player owns its containers and counters.
  if (m_cardsContainer != nullptr) {
    m_cardsContainer->SetOwner(this);
  }
  if (m_progress != nullptr) {
    m_progress->SetOwner(this);
  }
  if (m_obelons != nullptr) {
    m_obelons->SetOwner(this);
  }
  for (PlayerCounter* counter : {m_gold, m_shields, m_victoryPoints}) {
    if (counter != nullptr) {
      counter->SetOwner(this);
    }
  }
  if (m_scientificSymbols != nullptr) {
    m_scientificSymbols->SetOwner(this);
  }
  if (m_containerResources != nullptr) {
    m_containerResources->SetOwner(this);
  }

  // 2. Monuments, tokens and symbols are emptied directly: no hook, no event.
  if (m_obelons != nullptr) {
    m_obelons->m_objects.clear();
  }
  if (m_progress != nullptr) {
    m_progress->m_objects.clear();
  }
  if (m_scientificSymbols != nullptr) {
    m_scientificSymbols->m_objects.clear();
  }

  // 3. Points through SetValue, so the points change event fires.
  m_hasEconomy = false;
  SetVictoryPoints(0);

  // 4. Shields silently, so the military track does not move.
  m_dynamicVictoryPointPowers.clear();
  // The shares return to 0 together with the total. If the coin share kept a 2 from an earlier
  // match, the opening 7 coins would show no difference and add no points.
  m_victoryPointsFromGold = 0;
  m_VPfromMilitaryTrack = 0;
  if (m_shields != nullptr) {
    m_shields->SilentSetValue(0);
  }

  // 5. Production through the container's Clear (hooks and clear event run).
  m_hasEconomy = false;
  m_hasTheology = false;
  if (m_containerResources != nullptr) {
    m_containerResources->Clear();
  }

  // 6. The built cards are emptied by the new PlayerCards.
  m_powersProc.clear();
  // The constructor empties the container, and the hooks this triggers can still call on this
  // player. Prices, reductions and chain links are reset after it, which wipes whatever those
  // hooks leave there.
  m_cards = std::make_unique<PlayerCards>(m_cardsContainer);
  // The price table starts empty, so a resource trades at 2 plus the opponent's production of it
  // until SetResourceCost changes that.
  m_ressources = std::make_unique<PlayerResources>(m_containerResources, k_defaultResourceCost);

  // 7.
  m_obelonCostReduction = 0;
  m_cardCostReductions.clear();
  m_chainsLink.clear();

  // 8. Coins 0 then 7, each with its event; the coin share of the points becomes 2.
  if (m_gold != nullptr) {
    // SetValue alone leaves the coin share as it was; the AddGold below settles it from the final
    // amount.
    m_gold->SetValue(0);
  }
  AddGold(k_startGold);

  // 9.
  ComputeMilitaryVP();

  // 10.
  m_nextAction = nullptr;
}

// Integer division: 8 coins give 2 points, 9 give 3.
int PlayerSO::GetGoldVP() const { return std::max(0, Gold() / 3); }

void PlayerSO::AddGold(int p_gold) {
  if (m_gold != nullptr) {
    m_gold->SetValue(Gold() + p_gold);
  }
  // Runs after the counter has clamped, so the share follows the coins really held. From 7 coins,
  // -5 leaves 2 and the share falls from 2 to 0.
  ComputeGoldVP();
}

// The running points are kept by difference: each share adds only its change.
void PlayerSO::ComputeGoldVP() {
  const int points = GetGoldVP();
  if (points != m_victoryPointsFromGold) {
    // With a total of 10 that includes 2 from coins, a share of 3 gives 10 + 3 - 2 = 11.
    SetVictoryPoints(VictoryPoints() + points - m_victoryPointsFromGold);
    m_victoryPointsFromGold = points;
  }
}

// The share depends on the track's current block, so this has to be called again after the block
// changes for the running points to follow. Without a track the last share stays in the total.
void PlayerSO::ComputeMilitaryVP() {
  GameAccessors* accessors = PowerContext::Accessors();
  const MilitaryTrack* track = accessors != nullptr ? accessors->MilitaryTrack() : nullptr;
  if (track == nullptr) {
    return;
  }
  const int points = track->GetVPForPlayer(this, track->CurrentBlock());
  if (points != m_VPfromMilitaryTrack) {
    SetVictoryPoints(VictoryPoints() + points - m_VPfromMilitaryTrack);
    m_VPfromMilitaryTrack = points;
  }
}

int PlayerSO::MilitaryVictoryPoints() const {
  GameAccessors* accessors = PowerContext::Accessors();
  const MilitaryTrack* track = accessors != nullptr ? accessors->MilitaryTrack() : nullptr;
  return track != nullptr ? track->GetVPForPlayer(this, track->CurrentBlock()) : 0;
}

void PlayerSO::AddDynamicVPPower(Power* p_power) {
  m_dynamicVictoryPointPowers.emplace_back(p_power, this);
  // The new entry computed its points on construction, so only its own value is added and the
  // other entries keep theirs. A power added twice counts twice.
  SetVictoryPoints(VictoryPoints() + m_dynamicVictoryPointPowers.back().VictoryPoints);
}

bool PlayerSO::CanAddCard(CardElement* p_card) const {
  return m_cardsContainer != nullptr && p_card != nullptr && m_cardsContainer->AcceptAdd(p_card);
}

bool PlayerSO::CanBuildCard(CardElement* p_card, bool p_free) const {
  if (!CanAddCard(p_card)) {
    return false;
  }
  // Either way the whole cost is skipped, gold part included, but not the container's rules tested
  // above.
  if (p_free || HasChainLink(p_card->m_linkCost)) {
    return true;
  }
  return Gold() >= ComputeCardCost(p_card).GetTotalGoldCost();
}

bool PlayerSO::CanRemoveCard(CardElement* p_card) const {
  return m_cardsContainer != nullptr && m_cardsContainer->AcceptRemove(p_card);
}

// Charges nothing. The container's hooks give the player the card's chain link and run its powers,
// so cards must not be put in the list directly.
void PlayerSO::AddBuiltCard(CardElement* p_card) {
  if (m_cardsContainer != nullptr) {
    m_cardsContainer->Add(p_card, false);
  }
}

void PlayerSO::DestroyBuiltCard(CardElement* p_card) {
  if (m_cardsContainer != nullptr) {
    m_cardsContainer->Remove(p_card, false);
  }
}

bool PlayerSO::HasChainLink(const ChainLinkElement* p_link) const {
  // A card without a link cost passes null here and gets false, so it is not taken for a free
  // build.
  return p_link != nullptr && std::find(m_chainsLink.begin(), m_chainsLink.end(), p_link) != m_chainsLink.end();
}

void PlayerSO::AddChainLink(ChainLinkElement* p_link) {
  if (p_link != nullptr) {
    // Duplicates are kept and RemoveChainLink drops one at a time: if two cards bring the same
    // link, losing one card leaves the link in place.
    m_chainsLink.push_back(p_link);
  }
}

void PlayerSO::RemoveChainLink(ChainLinkElement* p_link) {
  const auto it = std::find(m_chainsLink.begin(), m_chainsLink.end(), p_link);
  if (it != m_chainsLink.end()) {
    m_chainsLink.erase(it);
  }
}

std::vector<CardElement*> PlayerSO::GetCardsByColor(CardColor* p_color) const {
  return m_cards != nullptr ? m_cards->GetCardsByColor(p_color) : std::vector<CardElement*>();
}

void PlayerSO::AddObelon(ObelonElement* p_obelon) {
  if (m_obelons != nullptr) {
    m_obelons->Add(p_obelon, m_forceOperations);
  }
}

void PlayerSO::RemoveObelon(ObelonElement* p_obelon) {
  if (m_obelons != nullptr) {
    m_obelons->Remove(p_obelon, false);
  }
}

bool PlayerSO::CanAddObelon(ObelonElement* p_obelon) const {
  return m_obelons != nullptr && p_obelon != nullptr && m_obelons->AcceptAdd(p_obelon);
}

// Matches by identity and serves as the test that the player holds the monument; otherwise
// building and unbuilding do nothing. It also turns a const pointer into the held, changeable one.
ObelonElement* PlayerSO::FindObelon(const ObelonElement* p_obelon) const {
  if (p_obelon == nullptr) {
    return nullptr;
  }
  for (ObelonElement* held : Obelons()) {
    if (held == p_obelon) {
      return held;
    }
  }
  return nullptr;
}

bool PlayerSO::CanBuildObelon(ObelonElement* p_obelon) const {
  const ObelonElement* held = FindObelon(p_obelon);
  if (held == nullptr || held->IsBuild()) {
    return false;
  }
  return Gold() >= ComputeObelonCost(p_obelon).GetTotalGoldCost();
}

// Neither charges the cost nor asks CanBuildObelon. The monument's powers run for the owner set on
// its card container, not for a player passed from here.
void PlayerSO::BuildObelon(ObelonElement* p_obelon, CardElement* p_card) {
  if (ObelonElement* held = FindObelon(p_obelon)) {
    held->Build(p_card, m_forceOperations);
  }
}

void PlayerSO::UnbuildObelon(ObelonElement* p_obelon) {
  if (ObelonElement* held = FindObelon(p_obelon)) {
    held->Unbuild(m_forceOperations);
  }
}

int PlayerSO::GetObelonsBuiltCount() const {
  int built = 0;
  for (const ObelonElement* obelon : Obelons()) {
    if (obelon != nullptr && obelon->IsBuild()) {
      ++built;
    }
  }
  return built;
}

bool PlayerSO::CanAddProgress(ProgressElement* p_progress) const {
  return m_progress != nullptr && p_progress != nullptr && m_progress->AcceptAdd(p_progress);
}

void PlayerSO::AddProgress(ProgressElement* p_progress) {
  if (m_progress != nullptr) {
    m_progress->Add(p_progress, false);
  }
}

void PlayerSO::AddScientificSymbol(ScientificSymbol* p_symbol) {
  if (m_scientificSymbols != nullptr) {
    m_scientificSymbols->Add(p_symbol, m_forceOperations);
  }
}

void PlayerSO::AddResource(ResourceElement* p_resource) {
  if (m_ressources != nullptr) {
    m_ressources->AddRessource(p_resource);
  }
}

void PlayerSO::RemoveResource(ResourceElement* p_resource) {
  if (m_ressources != nullptr) {
    m_ressources->RemoveRessource(p_resource);
  }
}

void PlayerSO::SetResourceCost(ResourceElement* p_resource, int p_count, bool p_fixed) {
  if (m_ressources != nullptr) {
    m_ressources->SetRessourceCost(p_resource, p_count, p_fixed);
  }
}

int PlayerSO::GetResourceCost(ResourceElement* p_resource) const {
  return m_ressources != nullptr ? m_ressources->GetResourceCost(p_resource) : 0;
}

int PlayerSO::GetResourceCount(ResourceElement* p_resource) const {
  return m_ressources != nullptr ? m_ressources->GetRessourceCount(p_resource) : 0;
}

void PlayerSO::AddPowerProc(PowerProc* p_powerProc) { m_powersProc.push_back(p_powerProc); }

// All monuments share one reduction, whichever is passed, while cards have one per colour. Values
// add up: two calls with 1 for the same colour waive two missing units. Other kinds of element are
// ignored.
void PlayerSO::AddCostReduction(Element* p_element, int p_value) {
  if (ElementAs<ObelonElement>(p_element) != nullptr) {
    m_obelonCostReduction += p_value;
  } else if (auto* color = ElementAs<CardColor>(p_element)) {
    m_cardCostReductions[color] += p_value;
  }
}

// Expects the item to be paid for, not the key given to AddCostReduction: a card is looked up by
// its colour, while a bare colour yields 0.
int PlayerSO::GetCostReduction(Element* p_element) const {
  if (ElementAs<ObelonElement>(p_element) != nullptr) {
    return m_obelonCostReduction;
  }
  if (auto* card = ElementAs<CardElement>(p_element)) {
    const auto entry = m_cardCostReductions.find(card->m_color);
    return entry != m_cardCostReductions.end() ? entry->second : 0;
  }
  return 0;
}

// Ignores chain links: a card the player could build through one still gets its full price here,
// so CanPay and CanBuildCard test the link first.
Purchase PlayerSO::ComputeCardCost(CardElement* p_card) const {
  if (p_card == nullptr || m_ressources == nullptr) {
    return Purchase();
  }
  return m_ressources->ComputeCost(p_card->m_ressourcesCost, p_card->m_goldCost, GetCostReduction(p_card));
}

Purchase PlayerSO::ComputeObelonCost(ObelonElement* p_obelon) const {
  if (p_obelon == nullptr || m_ressources == nullptr) {
    return Purchase();
  }
  return m_ressources->ComputeCost(p_obelon->m_ressourcesCost, p_obelon->m_goldCost, GetCostReduction(p_obelon));
}

// Unlike CanBuildCard, this does not ask whether the container would take the card.
bool PlayerSO::CanPay(CardElement* p_card) const {
  if (p_card == nullptr || m_ressources == nullptr) {
    return false;
  }
  if (HasChainLink(p_card->m_linkCost)) {
    return true;
  }
  return Gold() >= ComputeCardCost(p_card).GetTotalGoldCost();
}

bool PlayerSO::CanPay(ObelonElement* p_obelon) const {
  if (p_obelon == nullptr || m_ressources == nullptr) {
    return false;
  }
  return Gold() >= ComputeObelonCost(p_obelon).GetTotalGoldCost();
}

// Charges the computed price even when the player holds the card's link, so a free build has to
// skip this call.
Purchase PlayerSO::Pay(CardElement* p_card) {
  if (p_card == nullptr) {
    return Purchase();
  }
  return Pay(p_card->m_ressourcesCost, p_card->m_goldCost, GetCostReduction(p_card));
}

Purchase PlayerSO::Pay(ObelonElement* p_obelon) {
  if (p_obelon == nullptr) {
    return Purchase();
  }
  return Pay(p_obelon->m_ressourcesCost, p_obelon->m_goldCost, GetCostReduction(p_obelon));
}

Purchase PlayerSO::Pay(std::span<ResourceElement* const> p_cost, int p_goldCost, int p_reduction) {
  if (m_ressources == nullptr) {
    return Purchase();
  }
  // The coins are not checked here (the guards do); the counter stops at 0.
  Purchase purchase = m_ressources->ComputeCost(p_cost, p_goldCost, p_reduction);
  // AddGold raises the coin event even when the amount stays the same, so a purchase costing
  // nothing skips it.
  if (purchase.GetTotalGoldCost() != 0) {
    AddGold(-purchase.GetTotalGoldCost());
  }
  return purchase;
}

// The element is a sample of what to count: the coin gives the coins held, a colour its built
// cards, a monument the number built and a token the number held. Which monument or token is
// passed makes no difference.
int PlayerSO::GetCountElements(Element* p_element) const {
  if (!PowerContext::ManagersExist()) {
    return 0;
  }
  const ElementManager* elements = PowerContext::Elements();
  if (elements != nullptr && elements->IsCoin(p_element)) {
    return Gold();
  }
  if (auto* color = ElementAs<CardColor>(p_element)) {
    return m_cards != nullptr ? m_cards->CountOf(color) : 0;
  }
  if (ElementAs<ObelonElement>(p_element) != nullptr) {
    return GetObelonsBuiltCount();
  }
  if (ElementAs<ProgressElement>(p_element) != nullptr) {
    return m_progress != nullptr ? m_progress->Count() : 0;
  }
  return 0;
}

void PlayerSO::CalculScores(int& o_blueScore, int& o_greenScore, int& o_yellowScore, int& o_guildScore,
                            int& o_obelonsScore, int& o_progressScore, int& o_goldScore, int& o_militaryScore,
                            int& o_totalScorePlayer) const {
  o_blueScore = 0;
  o_greenScore = 0;
  o_yellowScore = 0;
  o_guildScore = 0;
  o_obelonsScore = 0;
  o_progressScore = 0;
  o_goldScore = GetGoldVP();
  o_militaryScore = MilitaryVictoryPoints();

  // GetVictoryPoints is handed a changeable player, which a const method can supply only through
  // this cast.
  PlayerSO* self = const_cast<PlayerSO*>(this);
  const ElementManager* elements = PowerContext::Elements();
  // Without the registry the colours cannot be told apart, so the four card scores stay 0 while
  // the other categories are still counted.
  if (elements != nullptr) {
    for (const CardElement* card : Cards()) {
      if (card == nullptr) {
        continue;
      }
      const int points = Power::GetVictoryPoints(card->Powers(), self);
      // Cards of the other colours (red, brown, grey) score in no category.
      if (elements->IsBlueCard(card)) {
        o_blueScore += points;
      } else if (elements->IsGreenCard(card)) {
        o_greenScore += points;
      } else if (elements->IsYellowCard(card)) {
        o_yellowScore += points;
      } else if (elements->IsPurpleCard(card)) {
        o_guildScore += points;
      }
    }
  }
  for (const ObelonElement* obelon : Obelons()) {
    // A monument held but not yet built scores nothing.
    if (obelon != nullptr && obelon->IsBuild()) {
      o_obelonsScore += Power::GetVictoryPoints(obelon->Powers(), self);
    }
  }
  for (const ProgressElement* progress : Progress()) {
    if (progress != nullptr) {
      o_progressScore += Power::GetVictoryPoints(progress->Powers(), self);
    }
  }
  // The total is the sum of the eight categories above, not the running points counter, so it
  // matches the breakdown given with it.
  o_totalScorePlayer = o_blueScore + o_greenScore + o_yellowScore + o_guildScore + o_obelonsScore + o_progressScore +
                       o_goldScore + o_militaryScore;
}

std::string PlayerSO::ToString() const { return Name(); }

}  // namespace Tarvo
