#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "game/model/Purchase.h"
#include "platform/engine/DataAsset.h"

namespace Zelmor {
class Event;
class IntVariable;
}  // namespace Zelmor

namespace Tarvo {

class CardColor;
class CardElement;
class ChainLinkElement;
class Element;
class ObelonElement;
class PlayerCards;
class PlayerCardsContainer;
class PlayerCounter;
class PlayerObelonsContainer;
class PlayerProgressContainer;
class PlayerResources;
class Power;
class PowerProc;
class ProgressElement;
class ResourceElement;
class ResourcesContainer;
class ScientificSymbol;
class ScientificSymbolsContainer;

// One player's whole match state, and the rules that only need it: build and pay, selling,
// counting for conditional powers and the end-of-match score by category.
class PlayerSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "PlayerSO";

  // A count-of / most-of points power with the points it gave at its last computation.
  class DynamicVPPower {
   public:
    DynamicVPPower(Tarvo::Power* p_power, PlayerSO* p_player);

    // The power's points now minus the stored ones; the stored ones become the new points
    // unless simulating.
    int ComputeVictoryPoints(bool p_simulate);
    std::string ToString() const;

    Tarvo::Power* Power = nullptr;
    int VictoryPoints = 0;
    PlayerSO* Player = nullptr;
  };

  // Editor-set.
  Zelmor::IntVariable* m_portraitID = nullptr;
  PlayerSO* m_opponant = nullptr;
  PlayerCardsContainer* m_cardsContainer = nullptr;
  PlayerProgressContainer* m_progress = nullptr;
  PlayerObelonsContainer* m_obelons = nullptr;
  PlayerCounter* m_gold = nullptr;
  PlayerCounter* m_shields = nullptr;
  PlayerCounter* m_victoryPoints = nullptr;
  ScientificSymbolsContainer* m_scientificSymbols = nullptr;
  ResourcesContainer* m_containerResources = nullptr;
  // When set, monument additions, builds and un-builds and symbol additions skip the containers' rules.
  bool m_forceOperations = false;

  PlayerSO();
  ~PlayerSO() override;

  static void Describe(Zelmor::Engine::FieldList<PlayerSO>& p_fields);

  // Properties.
  const std::string& Pseudo() const { return m_pseudo; }
  void SetPseudo(std::string p_pseudo) { m_pseudo = std::move(p_pseudo); }
  Zelmor::IntVariable* PortraitID() const { return m_portraitID; }
  PlayerSO* Opponant() const { return m_opponant; }
  // The built cards in build order; empty before Init.
  const std::vector<CardElement*>& Cards() const;
  const std::vector<ProgressElement*>& Progress() const;
  const std::vector<ObelonElement*>& Obelons() const;
  int Gold() const;
  int Shields() const;
  // Goes through the counter's SetValue, so the change event fires and the military track moves.
  void SetShields(int p_value);
  int VictoryPoints() const;
  void SetVictoryPoints(int p_value);
  const tsl::ordered_map<ScientificSymbol*, int32_t>& ScientificSymbols() const;
  const tsl::ordered_map<ResourceElement*, int32_t>& ResourcesList() const;
  PlayerResources* Resources() const { return m_ressources.get(); }
  int ObelonCostReduction() const { return m_obelonCostReduction; }
  const std::map<CardColor*, int>& CardCostReductions() const { return m_cardCostReductions; }
  std::vector<DynamicVPPower>& DynamicVictoryPointPowers() { return m_dynamicVictoryPointPowers; }
  const std::vector<DynamicVPPower>& DynamicVictoryPointPowers() const { return m_dynamicVictoryPointPowers; }
  const std::vector<PowerProc*>& PowerProcs() const { return m_powersProc; }
  const std::vector<ChainLinkElement*>& ChainLinks() const { return m_chainsLink; }
  Zelmor::Event* NextAction() const { return m_nextAction; }
  void SetNextAction(Zelmor::Event* p_event) { m_nextAction = p_event; }
  bool HasEconomy() const { return m_hasEconomy; }
  void SetHasEconomy(bool p_value) { m_hasEconomy = p_value; }
  bool HasTheology() const { return m_hasTheology; }
  void SetHasTheology(bool p_value) { m_hasTheology = p_value; }
  int YellowCardsCount() const;
  // Coins received for selling a card.
  int GoldSellAmount() const { return YellowCardsCount() + 2; }
  // The shares of the running points that come from coins and from the military track.
  int VictoryPointsFromGold() const { return m_victoryPointsFromGold; }
  int VPfromMilitaryTrack() const { return m_VPfromMilitaryTrack; }

  // Resets the player for a new match; the order of the steps decides which events fire.
  void Init();
  // Negative removes; the counter stops at 0. Keeps the coin share of the points in step.
  void AddGold(int p_gold);
  // Keeps the military share of the running points in step.
  void ComputeMilitaryVP();
  // Records a count-of / most-of points power and adds the points it gives now.
  void AddDynamicVPPower(Power* p_power);

  bool CanBuildCard(CardElement* p_card, bool p_free) const;
  bool CanRemoveCard(CardElement* p_card) const;
  void AddBuiltCard(CardElement* p_card);
  void DestroyBuiltCard(CardElement* p_card);
  bool HasChainLink(const ChainLinkElement* p_link) const;
  void AddChainLink(ChainLinkElement* p_link);
  void RemoveChainLink(ChainLinkElement* p_link);
  std::vector<CardElement*> GetCardsByColor(CardColor* p_color) const;

  void AddObelon(ObelonElement* p_obelon);
  void RemoveObelon(ObelonElement* p_obelon);
  bool CanAddObelon(ObelonElement* p_obelon) const;
  bool CanBuildObelon(ObelonElement* p_obelon) const;
  // Tucks the card under the player's monument, which runs its powers for this player.
  void BuildObelon(ObelonElement* p_obelon, CardElement* p_card);
  void UnbuildObelon(ObelonElement* p_obelon);
  int GetObelonsBuiltCount() const;

  bool CanAddProgress(ProgressElement* p_progress) const;
  void AddProgress(ProgressElement* p_progress);
  void AddScientificSymbol(ScientificSymbol* p_symbol);

  void AddResource(ResourceElement* p_resource);
  void RemoveResource(ResourceElement* p_resource);
  void SetResourceCost(ResourceElement* p_resource, int p_count, bool p_fixed);
  int GetResourceCost(ResourceElement* p_resource) const;
  int GetResourceCount(ResourceElement* p_resource) const;

  void AddPowerProc(PowerProc* p_powerProc);
  void AddCostReduction(Element* p_element, int p_value);
  int GetCostReduction(Element* p_element) const;

  // The cost without chain links; the empty Purchase for a null element or before Init.
  Purchase ComputeCardCost(CardElement* p_card) const;
  Purchase ComputeObelonCost(ObelonElement* p_obelon) const;
  bool CanPay(CardElement* p_card) const;
  bool CanPay(ObelonElement* p_obelon) const;
  // Pays without checking the coins (the guards do); a chain-link build never pays.
  Purchase Pay(CardElement* p_card);
  Purchase Pay(ObelonElement* p_obelon);

  // How many of that kind the player has, for conditional powers.
  int GetCountElements(Element* p_element) const;
  // The end-of-match score by category; the running points are not read.
  void CalculScores(int& o_blueScore, int& o_greenScore, int& o_yellowScore, int& o_guildScore, int& o_obelonsScore,
                    int& o_progressScore, int& o_goldScore, int& o_militaryScore, int& o_totalScorePlayer) const;

  std::string ToString() const;

 private:
  int GetGoldVP() const;
  void ComputeGoldVP();
  bool CanAddCard(CardElement* p_card) const;
  Purchase Pay(std::span<ResourceElement* const> p_cost, int p_goldCost, int p_reduction);
  ObelonElement* FindObelon(const ObelonElement* p_obelon) const;
  int MilitaryVictoryPoints() const;

  std::string m_pseudo;
  std::unique_ptr<PlayerCards> m_cards;
  int m_victoryPointsFromGold = 0;
  std::unique_ptr<PlayerResources> m_ressources;
  int m_obelonCostReduction = 0;
  std::map<CardColor*, int> m_cardCostReductions;
  std::vector<DynamicVPPower> m_dynamicVictoryPointPowers;
  std::vector<PowerProc*> m_powersProc;
  std::vector<ChainLinkElement*> m_chainsLink;
  Zelmor::Event* m_nextAction = nullptr;
  bool m_hasEconomy = false;
  bool m_hasTheology = false;
  int m_VPfromMilitaryTrack = 0;
};

}  // namespace Tarvo
