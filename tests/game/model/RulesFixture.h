/*
 * Declares the shared set-up for rules tests: a world with two players, the registries their rules
 * consult, and a recorder for events. A test creates a RulesWorld, makes the powers and cards it
 * needs, usually calls InitPlayers, and then acts on the two sides. The parts are plain members
 * joined by raw pointers, so the world must stay in place and outlive whatever uses it. Objects
 * from the Make functions belong to the world and must not be deleted by the test.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/events/Event.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/ChainLinkElement.h"
#include "game/model/ConditionManager.h"
#include "game/model/Effect.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/Kinds.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerCounter.h"
#include "game/model/PlayerSO.h"
#include "game/model/Power.h"
#include "game/model/PowerProc.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/model/ResourceElement.h"
#include "game/model/ResourcesContainer.h"
#include "game/model/ScientificSymbol.h"
#include "game/model/TargetManager.h"
#include "platform/engine/Object.h"

namespace Tarvo::Testing {

// Keeps a copy of every argument array raised on the events it listens to.
class Recorder : public Zelmor::Engine::Object {
 public:
  // The event is kept as a plain pointer, while the arguments are held by value and can be read
  // after the raise has ended.
  struct Call {
    Zelmor::Event* event = nullptr;
    Zelmor::Args args;
  };

  std::vector<Call> calls;

  void Listen(Zelmor::Event& p_event);
  void OnRaise(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  // The calls of one event, in order.
  std::vector<Zelmor::Args> Of(const Zelmor::Event& p_event) const;
  void Clear() { calls.clear(); }
};

// Reads one argument as T. An index past the end gives T{}, so asking for a third int among two
// arguments yields 0. The result of TryGet is not reported either, so a test that must tell a
// missing argument from a real zero should check the size first.
template <class T>
T ArgAs(const Zelmor::Args& p_args, std::size_t p_index) {
  T value{};
  if (p_index < p_args.size()) {
    p_args[p_index].TryGet(value);
  }
  return value;
}

// One side of a match: the player asset with its editor-set containers and counters.
struct Side {
  PlayerSO player;
  PlayerCardsContainer cards;
  PlayerProgressContainer progress;
  PlayerObelonsContainer obelons;
  ScientificSymbolsContainer symbols;
  ResourcesContainer resources;
  PlayerCounter gold;
  PlayerCounter shields;
  PlayerCounter points;
  Zelmor::Event goldChanged;
  Zelmor::Event shieldsChanged;
  Zelmor::Event pointsChanged;
  Zelmor::Event cardsAdded;
  Zelmor::Event cardsRemoved;
  Zelmor::Event cardsCleared;
  Zelmor::Event resourcesCleared;

  explicit Side(const std::string& p_name);
};

// The kinds, registries, effects and two players of a small match, with SOManagers pointing at
// them for the lifetime of the fixture.
class RulesWorld {
 public:
  RulesWorld();
  ~RulesWorld();
  // Copying is ruled out because the registries, sides and binding hold addresses inside this very
  // object.
  RulesWorld(const RulesWorld&) = delete;
  RulesWorld& operator=(const RulesWorld&) = delete;

  // Units and resources.
  Element coin, shield, vp;
  PrimaryResource wood, clay, stone, anyRaw;
  ManufacturedResource glass, papyrus, anyManufactured;
  // Colours.
  CardColor red, yellow, blue, green, grey, brown, purple, resourceCard;
  ScientificSymbol wheel, compass;
  ChainLinkElement moon, sun;
  // Registries.
  Condition none, countOf, mostOf, onBuild, onChain;
  Target self, opponent, both;
  ElementManager elements;
  ConditionManager conditions;
  TargetManager targets;
  GameAccessors accessors;
  MilitaryTrack track;
  MilitaryBlock startBlock, leadBlock;
  // Effects.
  GetEffect get;
  SetResourceCost setCost;
  Remove remove;
  BuildFromDiscard buildFromDiscard;
  GetProgressFrom3OutGame pickOut;
  Replay replay;
  Economy economy;
  ReduceBuildResource reduce;
  GetOnBuild getOnBuild;
  GetOnChain getOnChain;
  ReplayOnBuild replayOnBuild;
  Zelmor::Event removeGreyEvent, removeBrownEvent, buildFromDiscardEvent, pickOutEvent, replayEvent;
  ObelonCardContainer tuckTemplate;

  // Both sides are complete before the RulesWorld constructor body runs, which then links them as
  // opponents.
  Side a{"PlayerA"};
  Side b{"PlayerB"};

  // The defaults give an unconditional power: no condition, no counted element and a divisor of 0.
  // For one coin per two brown cards, pass coin with a count of 1, the condition and brown, and a
  // divisor of 2.
  Power* MakePower(Effect* p_effect, Target* p_target, Element* p_element, int p_count,
                   Condition* p_condition = nullptr, Target* p_conditionTarget = nullptr,
                   Element* p_conditionElement = nullptr, int p_divisor = 0);
  PowerProc* MakePowerProc(Condition* p_condition, Target* p_target, Target* p_conditionTarget,
                           Element* p_conditionElement, Power* p_fired);
  // p_gives is the chain link the card offers once built, and p_needs the one it looks for; both
  // may be left null. Listing a resource twice in p_cost asks for two of it.
  CardElement* MakeCard(const std::string& p_name, CardColor* p_color, std::vector<ResourceElement*> p_cost = {},
                        int p_goldCost = 0, std::vector<Power*> p_powers = {}, ChainLinkElement* p_gives = nullptr,
                        ChainLinkElement* p_needs = nullptr);
  ObelonElement* MakeObelon(const std::string& p_name, std::vector<ResourceElement*> p_cost = {},
                            std::vector<Power*> p_powers = {});
  ProgressElement* MakeProgress(const std::string& p_name, std::vector<Power*> p_powers = {});

  // Both players' Init, the first then the second.
  void InitPlayers();
  // Puts cards straight into a player's built cards, without running their powers.
  void GiveCards(Side& p_side, CardColor* p_color, int p_count);

 private:
  // Owns objects of mixed types through their common base, so one list is enough to keep them
  // alive until the world goes.
  std::vector<std::unique_ptr<Zelmor::Engine::Object>> m_owned;
  struct ManagersBinding;
  // Declared last and so destroyed first: the SOManagers is gone before the registries it points
  // at.
  std::unique_ptr<ManagersBinding> m_binding;
};

}  // namespace Tarvo::Testing
