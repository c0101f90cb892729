/*
 * Builds a small match in memory, without asset files, for the rules tests. The RulesWorld
 * constructor names the kinds, fills the registries with their addresses, links the two sides and
 * last of all binds an SOManagers to the result. The Make functions then create powers, cards,
 * monuments and progress tokens that the world owns and hands out as raw pointers. Recorder
 * collects raised events, so that a test can look at them afterwards.
 */
#include "game/model/RulesFixture.h"

#include "game/model/ContainerConditions.h"
#include "game/model/ModelTypes.h"
#include "game/model/PowerTypes.h"
#include "game/model/SOManagers.h"

namespace Tarvo::Testing {

void Recorder::Listen(Zelmor::Event& p_event) {
  // The recorder passes itself both as the registration's key and as the delegate's target. One
  // recorder can listen to several events, as each call is stored with its event.
  p_event.Register(this, Zelmor::OnRaiseDelegate(this, &Recorder::OnRaise));
}

void Recorder::OnRaise(Zelmor::Event& p_event, const Zelmor::Args& p_args) { calls.push_back(Call{&p_event, p_args}); }

std::vector<Zelmor::Args> Recorder::Of(const Zelmor::Event& p_event) const {
  std::vector<Zelmor::Args> found;
  for (const Call& call : calls) {
    // Events are told apart by address, so two events with equal names or contents stay separate.
    if (call.event == &p_event) {
      found.push_back(call.args);
    }
  }
  return found;
}

// Defined here rather than in the header, so users of the fixture need not include SOManagers.h.
// While it lives, its free-standing SOManagers is what rules code reaches through
// SOManagers::Instance().
struct RulesWorld::ManagersBinding {
  SOManagers managers;

  explicit ManagersBinding(RulesWorld& p_world) {
    managers.m_targetManager = &p_world.targets;
    managers.m_elementManager = &p_world.elements;
    managers.m_gameAccessors = &p_world.accessors;
    managers.m_powerConditionsManager = &p_world.conditions;
  }
};

// Wires the player to the containers and counters beside it in the same Side. The opponent link is
// missing here because it needs the other side, so RulesWorld sets it. With "PlayerA", the cards
// container is named "PlayerACards".
Side::Side(const std::string& p_name) {
  player.SetName(p_name);
  cards.SetName(p_name + "Cards");
  resources.SetName(p_name + "Resources");
  player.m_cardsContainer = &cards;
  player.m_progress = &progress;
  player.m_obelons = &obelons;
  player.m_scientificSymbols = &symbols;
  player.m_containerResources = &resources;
  player.m_gold = &gold;
  player.m_shields = &shields;
  player.m_victoryPoints = &points;
  // Each counter gets an event of its own, so a recorder can tell a gold change from a shield
  // change.
  gold.m_eventOnChange = &goldChanged;
  shields.m_eventOnChange = &shieldsChanged;
  points.m_eventOnChange = &pointsChanged;
  cards.m_eventOnAdd = &cardsAdded;
  cards.m_eventOnRemove = &cardsRemoved;
  cards.m_eventOnClear = &cardsCleared;
  resources.m_eventOnClear = &resourcesCleared;
}

RulesWorld::RulesWorld() {
  RegisterGameModelTypes();
  RegisterPowerAndPlayerTypes();
  // The names are set through the common Object base, which lets one table cover units, resources,
  // colours, symbols and links.
  const std::pair<Zelmor::Engine::Object*, const char*> names[] = {
      {&coin, "Coin"},       {&shield, "Shield"},
      {&vp, "VictoryPoint"}, {&wood, "Wood"},
      {&clay, "Clay"},       {&stone, "Stone"},
      {&anyRaw, "AnyRaw"},   {&glass, "Glass"},
      {&papyrus, "Papyrus"}, {&anyManufactured, "AnyManufactured"},
      {&red, "Red"},         {&yellow, "Yellow"},
      {&blue, "Blue"},       {&green, "Green"},
      {&grey, "Grey"},       {&brown, "Brown"},
      {&purple, "Purple"},   {&resourceCard, "ResourceCard"},
      {&wheel, "Wheel"},     {&compass, "Compass"},
      {&moon, "Moon"},       {&sun, "Sun"}};
  for (const auto& [object, name] : names) {
    object->SetName(name);
  }

  // The registries hold the addresses of the world's own members, so a test can compare a registry
  // entry with, say, &wood directly.
  elements.m_coin = &coin;
  elements.m_shield = &shield;
  elements.m_victoryPoints = &vp;
  elements.m_primaryResource = &anyRaw;
  elements.m_woodResource = &wood;
  elements.m_clayResource = &clay;
  elements.m_stoneResource = &stone;
  elements.m_manufacturedResource = &anyManufactured;
  elements.m_glassResource = &glass;
  elements.m_papyrusResource = &papyrus;
  elements.m_redCard = &red;
  elements.m_yellowCard = &yellow;
  elements.m_blueCard = &blue;
  elements.m_greenCard = &green;
  elements.m_greyCard = &grey;
  elements.m_brownCard = &brown;
  elements.m_purpleCard = &purple;
  elements.m_resourceCard = &resourceCard;
  elements.m_getEffect = &get;

  conditions.m_none = &none;
  conditions.m_countOf = &countOf;
  conditions.m_mostOf = &mostOf;
  conditions.m_onBuild = &onBuild;
  conditions.m_onChain = &onChain;

  targets.m_self = &self;
  targets.m_opponant = &opponent;
  targets.m_both = &both;

  remove.m_removeGreyCardEvent = &removeGreyEvent;
  remove.m_removeBrownCardEvent = &removeBrownEvent;
  buildFromDiscard.m_waitForBuildFromDiscard = &buildFromDiscardEvent;
  pickOut.m_pickOutProgress = &pickOutEvent;
  replay.m_replayEvent = &replayEvent;

  // One card tucked per monument.
  auto rule = std::make_unique<MaxCardsCount>();
  rule->m_countMax = 1;
  // The raw pointer is taken before the move below, which empties rule. The container only refers
  // to the condition, while m_owned keeps it alive.
  tuckTemplate.m_conditions.push_back(rule.get());
  m_owned.push_back(std::move(rule));
  tuckTemplate.SetName("TuckedCard");

  track.m_player = &a.player;
  track.m_opponent = &b.player;
  // The track starts on startBlock. leadBlock only receives its 3 points here and is not linked to
  // the track, so a test that needs it has to set it as the current block.
  track.m_currentBlock = &startBlock;
  leadBlock.m_victoryPoint = 3;
  accessors.m_militaryTrack = &track;

  // Each player points at the other, which is possible only now that both sides exist.
  a.player.m_opponant = &b.player;
  b.player.m_opponant = &a.player;

  m_binding = std::make_unique<ManagersBinding>(*this);
}

// Defaulted here, where ManagersBinding is complete, because unique_ptr needs the full type to
// delete it.
RulesWorld::~RulesWorld() = default;

Power* RulesWorld::MakePower(Effect* p_effect, Target* p_target, Element* p_element, int p_count,
                             Condition* p_condition, Target* p_conditionTarget, Element* p_conditionElement,
                             int p_divisor) {
  auto power = std::make_unique<Power>();
  // The number is the count of objects owned so far, shared by powers, procs, cards and the rest.
  // The constructor already stored one rule, so a power made first is "Power1" and a proc made
  // next is "PowerProc2".
  power->SetName("Power" + std::to_string(m_owned.size()));
  power->m_effect = p_effect;
  power->m_target = p_target;
  power->m_element = p_element;
  power->m_count = p_count;
  power->m_condition = p_condition;
  power->m_conditionTarget = p_conditionTarget;
  power->m_conditionElement = p_conditionElement;
  power->m_conditionElementCount = p_divisor;
  // The plain pointer is saved before ownership moves to m_owned. It stays valid when that vector
  // grows, since only the unique_ptrs are moved, and it lasts as long as the world.
  Power* raw = power.get();
  m_owned.push_back(std::move(power));
  return raw;
}

PowerProc* RulesWorld::MakePowerProc(Condition* p_condition, Target* p_target, Target* p_conditionTarget,
                                     Element* p_conditionElement, Power* p_fired) {
  auto proc = std::make_unique<PowerProc>();
  proc->SetName("PowerProc" + std::to_string(m_owned.size()));
  // Procs made here fire on a build; a test for another trigger has to replace m_effect on the
  // returned object.
  proc->m_effect = &getOnBuild;
  proc->m_target = p_target;
  proc->m_condition = p_condition;
  proc->m_conditionTarget = p_conditionTarget;
  proc->m_conditionElement = p_conditionElement;
  proc->m_power = p_fired;
  PowerProc* raw = proc.get();
  m_owned.push_back(std::move(proc));
  return raw;
}

CardElement* RulesWorld::MakeCard(const std::string& p_name, CardColor* p_color, std::vector<ResourceElement*> p_cost,
                                  int p_goldCost, std::vector<Power*> p_powers, ChainLinkElement* p_gives,
                                  ChainLinkElement* p_needs) {
  auto card = std::make_unique<CardElement>();
  card->SetName(p_name);
  card->m_nameId = p_name;
  card->m_color = p_color;
  card->m_ressourcesCost = std::move(p_cost);
  card->m_goldCost = p_goldCost;
  card->m_powers = std::move(p_powers);
  // The link the card gives and the link it needs are separate fields: a card that gives moon is
  // followed in a chain by one that needs moon.
  card->m_chainLink = p_gives;
  card->m_linkCost = p_needs;
  CardElement* raw = card.get();
  m_owned.push_back(std::move(card));
  return raw;
}

ObelonElement* RulesWorld::MakeObelon(const std::string& p_name, std::vector<ResourceElement*> p_cost,
                                      std::vector<Power*> p_powers) {
  auto obelon = std::make_unique<ObelonElement>();
  obelon->SetName(p_name);
  obelon->m_nameId = p_name;
  // Every monument made here refers to the same template, so a change to its conditions concerns
  // them all.
  obelon->m_obelonCardContainerSO = &tuckTemplate;
  obelon->m_ressourcesCost = std::move(p_cost);
  obelon->m_powers = std::move(p_powers);
  // Runs after the fields are filled, so Init sees the template, cost and powers.
  obelon->Init();
  ObelonElement* raw = obelon.get();
  m_owned.push_back(std::move(obelon));
  return raw;
}

ProgressElement* RulesWorld::MakeProgress(const std::string& p_name, std::vector<Power*> p_powers) {
  auto progress = std::make_unique<ProgressElement>();
  progress->SetName(p_name);
  progress->m_nameId = p_name;
  progress->m_powers = std::move(p_powers);
  ProgressElement* raw = progress.get();
  m_owned.push_back(std::move(progress));
  return raw;
}

void RulesWorld::InitPlayers() {
  a.player.Init();
  b.player.Init();
}

void RulesWorld::GiveCards(Side& p_side, CardColor* p_color, int p_count) {
  for (int i = 0; i < p_count; ++i) {
    // The index restarts at 0 on each call, so giving red cards to the first player twice makes
    // two different cards named "PlayerARed0". A count of zero or less adds nothing.
    CardElement* card = MakeCard(p_side.player.Name() + p_color->Name() + std::to_string(i), p_color);
    p_side.cards.Add(card, true);
  }
}

}  // namespace Tarvo::Testing
