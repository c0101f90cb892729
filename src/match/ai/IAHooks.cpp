/*
 * Scores a candidate card, obelon or progress token through a chain of hooks: GetIAScores finds
 * the function stored for the object's class and calls it. An element hook hands its powers to the
 * power hook, which turns a condition into a multiplier and hands its effect to an effect hook,
 * which adds the gain to the IAScores record. The hooks share that record and the simulated match
 * behind it, so the order of steps inside a hook can change the result.
 */
#include "match/ai/IAHooks.h"

#include <algorithm>
#include <vector>

#include "game/model/CardElement.h"
#include "game/model/ConditionManager.h"
#include "game/model/Effect.h"
#include "game/model/ElementManager.h"
#include "game/model/Kinds.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/Power.h"
#include "game/model/PowerContext.h"
#include "game/model/ProgressElement.h"
#include "game/model/Purchase.h"
#include "game/model/ResourceElement.h"
#include "game/model/ScientificSymbol.h"
#include "match/ai/IAPlayerParadigm.h"
#include "match/ai/IAScores.h"
#include "match/control/PlayerController.h"

namespace Tarvo {

namespace {

void AddDynamicVictoryPoints(IAScores& p_scores, const IAPlayerParadigm& p_side, PlayerSO* p_builder,
                             Element* p_element) {
  const int points = p_side.SimulateDynamicVPPowers(p_builder, p_element);
  // Only a total of zero is dropped; a negative one would still be added.
  if (points != 0) {
    p_scores.AddVictoryPoints(points);
  }
}

}  // namespace

void IAHooks::Fill(HookTable<Element, ElementHook>& p_elements, HookTable<Power, PowerHook>& p_powers,
                   HookTable<Effect, EffectHook>& p_effects) {
  // ResetHooks fills tables that already have entries. Without the Clear calls, Append would put
  // the built-in hooks behind the old ones, and a replaced hook would still be found first.
  p_elements.Clear();
  p_elements.Append(typeid(CardElement), &IsA<Element, CardElement>, &CardElementScores);
  p_elements.Append(typeid(ObelonElement), &IsA<Element, ObelonElement>, &ObelonElementScores);
  p_elements.Append(typeid(ProgressElement), &IsA<Element, ProgressElement>, &ProgressElementScores);

  // A triggered power listed among an element's powers scores as a plain one; what it would fire is
  // scored through the simulated triggers of the build.
  p_powers.Clear();
  p_powers.Append(typeid(Power), &IsA<Power, Power>, &PowerScores);

  p_effects.Clear();
  p_effects.Append(typeid(GetEffect), &IsA<Effect, GetEffect>, &GetEffectScores);
  p_effects.Append(typeid(SetResourceCost), &IsA<Effect, SetResourceCost>, &SetResourceCostScores);
  p_effects.Append(typeid(Remove), &IsA<Effect, Remove>, &RemoveScores);
  p_effects.Append(typeid(BuildFromDiscard), &IsA<Effect, BuildFromDiscard>, &BuildFromDiscardScores);
  p_effects.Append(typeid(GetProgressFrom3OutGame), &IsA<Effect, GetProgressFrom3OutGame>,
                   &GetProgressFrom3OutGameScores);
  p_effects.Append(typeid(Replay), &IsA<Effect, Replay>, &ReplayScores);
  p_effects.Append(typeid(Economy), &IsA<Effect, Economy>, &EconomyScores);
  p_effects.Append(typeid(ReduceBuildResource), &IsA<Effect, ReduceBuildResource>, &ReduceBuildResourceScores);
  // The markers of triggered powers and the unused replay-on-build flag score nothing, like the base.
  p_effects.Append(typeid(GetOnBuild), &IsA<Effect, GetOnBuild>, &EffectScores);
  p_effects.Append(typeid(GetOnChain), &IsA<Effect, GetOnChain>, &EffectScores);
  p_effects.Append(typeid(ReplayOnBuild), &IsA<Effect, ReplayOnBuild>, &EffectScores);
  // The base class must stay last. Each effect passes its IsA test, so placed earlier it would
  // catch a class derived from, say, GetEffect before that nearer base was tried. Exact class
  // matches are searched first and do not depend on the order.
  p_effects.Append(typeid(Effect), &IsA<Effect, Effect>, &EffectScores);
}

struct IAHooks::Tables {
  HookTable<Element, ElementHook> elements;
  HookTable<Power, PowerHook> powers;
  HookTable<Effect, EffectHook> effects;
};

IAHooks::Tables& IAHooks::AllTables() {
  // Built on the first call. Fill takes the tables as parameters because going through Elements()
  // here would enter AllTables again while s_tables is still being initialised, which is undefined
  // behaviour.
  static Tables s_tables = [] {
    Tables tables;
    Fill(tables.elements, tables.powers, tables.effects);
    return tables;
  }();
  return s_tables;
}

void IAHooks::ResetHooks() {
  Tables& tables = AllTables();
  // Besides restoring replaced hooks, this drops entries that were added for classes Fill does not
  // list. The tables are refilled in place, so references to them stay valid.
  Fill(tables.elements, tables.powers, tables.effects);
}

IAHooks::HookTable<Element, IAHooks::ElementHook>& IAHooks::Elements() { return AllTables().elements; }

IAHooks::HookTable<Power, IAHooks::PowerHook>& IAHooks::Powers() { return AllTables().powers; }

IAHooks::HookTable<Effect, IAHooks::EffectHook>& IAHooks::Effects() { return AllTables().effects; }

IAScores& IAHooks::GetIAScores(Element* p_element, IAScores& p_scores, bool p_skipPayement) {
  if (p_element == nullptr) {
    return p_scores;
  }
  const ElementHook hook = Elements().Find(*p_element);
  // The hook is null when no entry fits, and also when null was stored for the class, so setting a
  // null hook switches off the scoring of that class.
  return hook != nullptr ? hook(*p_element, p_scores, p_skipPayement) : p_scores;
}

IAScores& IAHooks::GetIAScores(Power* p_power, IAScores& p_scores, int p_multiplier) {
  if (p_power == nullptr) {
    return p_scores;
  }
  const PowerHook hook = Powers().Find(*p_power);
  return hook != nullptr ? hook(*p_power, p_scores, p_multiplier) : p_scores;
}

IAScores& IAHooks::GetIAScores(Effect* p_effect, Element* p_element, int p_count, IAScores& p_scores) {
  if (p_effect == nullptr) {
    return p_scores;
  }
  const EffectHook hook = Effects().Find(*p_effect);
  return hook != nullptr ? hook(*p_effect, p_element, p_count, p_scores) : p_scores;
}

// Elements.

IAScores& IAHooks::CardElementScores(Element& p_element, IAScores& p_scores, bool p_skipPayement) {
  // The cast relies on the table: this hook is registered for CardElement, so the lookup brings it
  // cards or classes derived from them. Registering it for another class would break that.
  auto& card = static_cast<CardElement&>(p_element);
  const ElementManager* elements = PowerContext::Elements();
  // A pointer, so that it can follow the reference each hook returns. The side is fetched once,
  // from the record passed in.
  IAScores* scores = &p_scores;
  IAPlayerParadigm& side = scores->CurrentTargetPlayerParadigm();
  for (Power* power : card.m_powers) {
    scores = &GetIAScores(power, *scores, 1);
  }
  for (Power* power : side.SimulatePowersOnElementBuilt(scores->PlayerSO(), &card)) {
    scores = &GetIAScores(power, *scores, 1);
  }
  AddDynamicVictoryPoints(*scores, side, side.Player(), &card);
  scores->SubstractCardDiscoveryCost(&card);
  // The null test on the colour keeps a colourless card from matching a YellowCard() that is
  // itself null.
  if (elements != nullptr && card.m_color != nullptr && card.m_color == elements->YellowCard()) {
    scores->PlayYellowCard();
  }
  if (card.m_chainLink != nullptr) {
    scores->AddChainLink(card.m_chainLink);
  }
  // Skipping the payment leaves out the powers set off by a chain build as well as the gold cost,
  // since both depend on how the card is paid for.
  if (p_skipPayement) {
    return *scores;
  }
  // The live player's links decide a chain build, not the links the simulation added.
  PlayerSO* player = scores->PlayerSO();
  // A held link replaces the gold cost entirely: that branch charges nothing, even when the side's
  // controller is not a PlayerController and the chain powers go unscored. A record without a
  // player takes the paying branch.
  if (player != nullptr && player->HasChainLink(card.m_linkCost)) {
    if (dynamic_cast<PlayerController*>(side.PlayerController()) != nullptr) {
      for (Power* power : side.SimulatePowersOnChain(player)) {
        scores = &GetIAScores(power, *scores, 1);
      }
    }
  } else {
    scores->SubstractActionCost(side.CardGoldCost(&card));
  }
  return *scores;
}

IAScores& IAHooks::ObelonElementScores(Element& p_element, IAScores& p_scores, bool p_skipPayement) {
  auto& obelon = static_cast<ObelonElement&>(p_element);
  const ElementManager* elements = PowerContext::Elements();
  Power* replayPower = elements != nullptr ? elements->ReplayPower() : nullptr;
  IAScores* scores = &p_scores;
  IAPlayerParadigm& side = scores->CurrentTargetPlayerParadigm();
  // Removed before the count is read, so that 0 below means nothing is left after this build. In
  // the other order the obelon being built could still be counted.
  side.SimulateRemoveObelon(&obelon);
  if (scores->Paradigm().BuildableObelonLeft() == 0) {
    scores->AddPlayLastObelon();
  }
  // The extra turn is valued last, on the match as the rest of the build and its payment leave it.
  bool replay = false;
  // Captures by reference, because it changes both the flag and the scores pointer used further
  // down. The replay power is recognised by its address and held back; if both lists contain it,
  // the flag is still just set and the power is scored once.
  auto score = [&](Power* p_power) {
    if (replayPower != nullptr && p_power == replayPower) {
      replay = true;
    } else {
      scores = &GetIAScores(p_power, *scores, 1);
    }
  };
  for (Power* power : obelon.m_powers) {
    score(power);
  }
  for (Power* power : side.SimulatePowersOnElementBuilt(scores->PlayerSO(), &obelon)) {
    score(power);
  }
  AddDynamicVictoryPoints(*scores, side, side.Player(), &obelon);
  if (!p_skipPayement) {
    scores->SubstractActionCost(side.ObelonGoldCost(&obelon));
  }
  if (!replay) {
    return *scores;
  }
  // Raised before the replay power is scored, so the code that values the extra turn already sees
  // the flag.
  scores->HasReplayPower = true;
  return GetIAScores(replayPower, *scores, 1);
}

IAScores& IAHooks::ProgressElementScores(Element& p_element, IAScores& p_scores, bool /*p_skipPayement*/) {
  auto& progress = static_cast<ProgressElement&>(p_element);
  const ElementManager* elements = PowerContext::Elements();
  IAScores* scores = &p_scores;
  const ProgressElement* token = &progress;
  // These five tokens are recognised by address and get a dedicated method instead of having their
  // powers scored. Since token is not null, one that the manager leaves unset matches nothing.
  // Without a manager, the powers are scored for any token.
  if (elements != nullptr && token == elements->LawProgress()) {
    scores->AddLawProgress();
  } else if (elements != nullptr && token == elements->StrategyProgress()) {
    scores->AddStrategyProgress();
  } else if (elements != nullptr && token == elements->MathProgress()) {
    scores->AddMathematicsProgress();
  } else if (elements != nullptr && token == elements->ArchitectureProgress()) {
    scores->AddArchitectureProgress();
  } else if (elements != nullptr && token == elements->MasonryProgress()) {
    scores->AddMasonryProgress();
  } else {
    for (Power* power : progress.m_powers) {
      scores = &GetIAScores(power, *scores, 1);
    }
  }
  IAPlayerParadigm& side = scores->CurrentTargetPlayerParadigm();
  // Applies to the five special tokens too, after their own score.
  AddDynamicVictoryPoints(*scores, side, scores->PlayerSO(), &progress);
  return *scores;
}

// Powers.

IAScores& IAHooks::PowerScores(Power& p_power, IAScores& p_scores, int p_multiplier) {
  const ConditionManager* conditions = PowerContext::Conditions();
  // With another condition, or without a ConditionManager, the caller's multiplier stays and the
  // power is scored as if it had no condition.
  const bool countOf = conditions != nullptr && conditions->IsCountOf(p_power.m_condition);
  const bool mostOf = conditions != nullptr && conditions->IsMostOf(p_power.m_condition);
  int multiplier = p_multiplier;
  if (countOf || mostOf) {
    // Counted on the live players: the simulated match does not follow holdings.
    const int divisor = p_power.m_conditionElementCount >= 2 ? p_power.m_conditionElementCount : 1;
    // The holdings replace the caller's multiplier instead of scaling it; the element hooks here
    // pass 1.
    multiplier = 0;
    for (PlayerSO* target : PowerContext::GetTargets(p_scores.PlayerSO(), p_power.m_conditionTarget)) {
      // Incomplete groups are dropped by the integer division. With m_conditionElementCount 3,
      // holdings of 7 and 4 give 2 and 1 units: a count-of condition adds them to 3, a most-of
      // condition keeps the larger, 2. With m_count 2 the effect then receives 6 or 4. The divisor
      // is at least 1, so a count of 0 can't divide by zero.
      const int units = target->GetCountElements(p_power.m_conditionElement) / divisor;
      multiplier = countOf ? multiplier + units : std::max(multiplier, units);
    }
    // Leaving here matters for effects that ignore their count, such as Replay: they would
    // otherwise score although the condition yields nothing.
    if (multiplier <= 0) {
      return p_scores;
    }
  }
  if (p_power.m_effect == nullptr) {
    return p_scores;
  }
  return GetIAScores(p_power.m_effect, p_power.m_element, p_power.m_count * multiplier, p_scores);
}

// Effects.

IAScores& IAHooks::EffectScores(Effect& /*p_effect*/, Element* /*p_element*/, int /*p_count*/, IAScores& p_scores) {
  return p_scores;
}

IAScores& IAHooks::GetEffectScores(Effect& /*p_effect*/, Element* p_element, int p_count, IAScores& p_scores) {
  const ElementManager* elements = PowerContext::Elements();
  if (elements == nullptr || p_element == nullptr) {
    return p_scores;
  }
  // The first matching kind wins, and an element of no listed kind leaves the record unchanged.
  // The two static_casts below rely on IsScientificSymbol and IsResource having identified the
  // class.
  if (elements->IsShield(p_element)) {
    p_scores.AddShield(p_count);
  } else if (elements->IsScientificSymbol(p_element)) {
    p_scores.AddScientificSymbol(static_cast<ScientificSymbol*>(p_element), p_count);
  } else if (elements->IsVictoryPoint(p_element)) {
    p_scores.AddVictoryPoints(p_count);
  } else if (elements->IsCoin(p_element)) {
    p_scores.AddCoins(p_count);
  } else if (elements->IsResource(p_element)) {
    p_scores.AddResource(static_cast<ResourceElement*>(p_element), p_count);
  }
  return p_scores;
}

IAScores& IAHooks::SetResourceCostScores(Effect& /*p_effect*/, Element* p_element, int p_count, IAScores& p_scores) {
  p_scores.AddFixResourceCost(ElementAs<ResourceElement>(p_element), p_count);
  return p_scores;
}

IAScores& IAHooks::RemoveScores(Effect& /*p_effect*/, Element* p_element, int p_count, IAScores& p_scores) {
  // The element decides what is removed: coins are scored as a debt, a card colour as cards to
  // destroy, and anything else scores nothing. The colour branch also works without an
  // ElementManager.
  const ElementManager* elements = PowerContext::Elements();
  if (elements != nullptr && elements->IsCoin(p_element)) {
    p_scores.AddDebt(p_count);
  } else if (auto* color = ElementAs<CardColor>(p_element)) {
    p_scores.AddDestroyCard(color, p_count);
  }
  return p_scores;
}

IAScores& IAHooks::BuildFromDiscardScores(Effect& /*p_effect*/, Element* /*p_element*/, int /*p_count*/,
                                          IAScores& p_scores) {
  // The count is ignored here and in the next three hooks, so a power with a count of 2 scores the
  // same as one with 1.
  p_scores.AddPlayFromDiscard();
  return p_scores;
}

IAScores& IAHooks::GetProgressFrom3OutGameScores(Effect& /*p_effect*/, Element* /*p_element*/, int /*p_count*/,
                                                 IAScores& p_scores) {
  p_scores.AddPickOneBoxProgress();
  return p_scores;
}

IAScores& IAHooks::ReplayScores(Effect& /*p_effect*/, Element* /*p_element*/, int /*p_count*/, IAScores& p_scores) {
  // ObelonElementScores holds back just the manager's ReplayPower. A Replay effect carried by a
  // different power is scored at that power's place in the list and does not raise HasReplayPower.
  p_scores.AddPlayFreeTurn();
  return p_scores;
}

IAScores& IAHooks::EconomyScores(Effect& /*p_effect*/, Element* /*p_element*/, int /*p_count*/, IAScores& p_scores) {
  p_scores.AddEconomy();
  return p_scores;
}

IAScores& IAHooks::ReduceBuildResourceScores(Effect& /*p_effect*/, Element* p_element, int p_count,
                                             IAScores& p_scores) {
  // The element is passed on as it is, not narrowed to ResourceElement as in
  // SetResourceCostScores, so a reduction can be tied to another kind of element.
  p_scores.AddCostReduction(p_element, p_count);
  return p_scores;
}

}  // namespace Tarvo
