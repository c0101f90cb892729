/*
 * Checks loaded game content against the rules the match relies on and reports each breach with
 * the asset, the field and a message that opens with the rule's code. Each rule is a free function
 * on the check's context, and AddContentRules hands them all to the GameDataCheck. Most rules
 * fetch the registries through Find and compare assets with them by pointer. Rules about powers go
 * through Holders and PowersOf, which flatten cards, monuments and tokens into one list of powers
 * with field paths. The rules share only constants and these helpers, so none depends on another
 * having run.
 */
#include "ContentRules.h"

#include <map>
#include <set>
#include <string>

#include "game/flow/setup/DealActions.h"
#include "game/flow/steps/DraftActions.h"
#include "game/model/CardElement.h"
#include "game/model/ConditionManager.h"
#include "game/model/ContainerConditions.h"
#include "game/model/Effect.h"
#include "game/model/ElementManager.h"
#include "game/model/GameConfigSO.h"
#include "game/model/Kinds.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerCounter.h"
#include "game/model/PlayerSO.h"
#include "game/model/Power.h"
#include "game/model/PowerProc.h"
#include "game/model/ProgressElement.h"
#include "game/model/ResourceElement.h"
#include "game/model/ScientificSymbol.h"
#include "game/model/TargetManager.h"

namespace Tarvo {

namespace {

using Context = GameDataCheck::Context;
using Zelmor::Engine::DataAsset;

constexpr int k_cardsDealtPerAge = 20;
// Three fewer than the other ages, because k_guildsDealt cards fill the age up to 20.
constexpr int k_cardsDealtAgeIII = 17;
constexpr int k_guildsDealt = 3;
// Two players with k_monumentsPerPlayer each: 2 x 4 = 8. CheckPickOrder holds the draft to both
// numbers, so they have to change together.
constexpr int k_monumentsDrawn = 8;
constexpr int k_tokensOnBoard = 5;
// A normal match needs these on top of the tokens on the board, 5 + 3 = 8; a tutorial needs only
// the 5.
constexpr int k_tokensOffered = 3;
constexpr int k_startingCoins = 7;
// The C12 messages in CheckMonumentContainers spell this 4 out as text, so they need changing
// along with it.
constexpr int k_monumentsPerPlayer = 4;

// The registries every rule reads; a rule that needs a missing one stays silent (the registry check
// reports the gap).
struct Registries {
  const ElementManager* elements = nullptr;
  const ConditionManager* conditions = nullptr;
  const TargetManager* targets = nullptr;
  // Needed by rules that read all three; a rule that uses a single registry tests just that
  // pointer and can still run when another is absent.
  bool Complete() const { return elements != nullptr && conditions != nullptr && targets != nullptr; }
};

// Takes the first registry of each kind and leaves the pointer null where the content has none.
Registries Find(const Context& p_context) {
  Registries found;
  const auto& db = p_context.Database();
  if (auto all = db.All<ElementManager>(); !all.empty()) found.elements = all.front();
  if (auto all = db.All<ConditionManager>(); !all.empty()) found.conditions = all.front();
  if (auto all = db.All<TargetManager>(); !all.empty()) found.targets = all.front();
  return found;
}

// An element that lists powers, with where its powers sit.
struct Holder {
  // The same object as whichever of card, monument and token is set. Exactly one of those three is
  // non-null, and the rules use that to tell the kinds apart.
  const DataAsset* asset = nullptr;
  const CardElement* card = nullptr;
  const ObelonElement* monument = nullptr;
  const ProgressElement* token = nullptr;
  // Points at the element's own list, not a copy, so a holder is usable only as long as the
  // database keeps the element.
  const std::vector<Power*>* powers = nullptr;
};

std::vector<Holder> Holders(const Context& p_context) {
  std::vector<Holder> holders;
  for (const CardElement* card : p_context.Database().All<CardElement>()) {
    holders.push_back({card, card, nullptr, nullptr, &card->m_powers});
  }
  for (const ObelonElement* monument : p_context.Database().All<ObelonElement>()) {
    holders.push_back({monument, nullptr, monument, nullptr, &monument->m_powers});
  }
  for (const ProgressElement* token : p_context.Database().All<ProgressElement>()) {
    holders.push_back({token, nullptr, nullptr, token, &token->m_powers});
  }
  return holders;
}

// Builds the path shown in an error: "m_powers" and 2 give "m_powers/2", counted from zero.
std::string Field(const char* p_list, std::size_t p_index) {
  return std::string(p_list) + "/" + std::to_string(p_index);
}

// A forced power is one of these two effects, or a removal of a grey or brown card. A removal of
// anything else, such as coins, is not forced.
bool IsForced(const Power& p_power, const ElementManager& p_elements) {
  if (dynamic_cast<const BuildFromDiscard*>(p_power.m_effect) != nullptr ||
      dynamic_cast<const GetProgressFrom3OutGame*>(p_power.m_effect) != nullptr) {
    return true;
  }
  return dynamic_cast<const Remove*>(p_power.m_effect) != nullptr &&
         (p_power.m_element == p_elements.m_greyCard || p_power.m_element == p_elements.m_brownCard);
}

// True only when the element really is a ScientificSymbol, which is why CheckSymbols can use a
// static_cast afterwards.
bool GivesSymbol(const Power& p_power) {
  return dynamic_cast<const GetEffect*>(p_power.m_effect) != nullptr &&
         dynamic_cast<const ScientificSymbol*>(p_power.m_element) != nullptr;
}

// The null test matters: without it, a gain power with no element would match a registry whose
// shield entry is unset. GivesPoints guards its entry the same way.
bool GivesShield(const Power& p_power, const ElementManager& p_elements) {
  return dynamic_cast<const GetEffect*>(p_power.m_effect) != nullptr && p_power.m_element != nullptr &&
         p_power.m_element == p_elements.m_shield;
}

bool GivesPoints(const Power& p_power, const ElementManager& p_elements) {
  return dynamic_cast<const GetEffect*>(p_power.m_effect) != nullptr && p_power.m_element != nullptr &&
         p_power.m_element == p_elements.m_victoryPoints;
}

// The powers of a holder, each with the list field it came from; a triggered power brings the power it fires.
struct Listed {
  const Power* power;
  std::string field;
  bool fired;  // fired by a triggered power, not executed on build
};

// A triggered power in slot 0 yields two entries, "m_powers/0" and "m_powers/0/m_power", the
// second marked as fired. Only one level is followed. Empty slots are skipped but still counted in
// the index, so the paths match the asset.
std::vector<Listed> PowersOf(const Holder& p_holder) {
  std::vector<Listed> listed;
  for (std::size_t i = 0; i < p_holder.powers->size(); ++i) {
    const Power* power = (*p_holder.powers)[i];
    if (power == nullptr) continue;
    listed.push_back({power, Field("m_powers", i), false});
    if (auto* proc = dynamic_cast<const PowerProc*>(power); proc != nullptr && proc->m_power != nullptr) {
      listed.push_back({proc->m_power, Field("m_powers", i) + "/m_power", true});
    }
  }
  return listed;
}

// C1: one gain effect and one replay power, compared by identity.
void CheckSharedAssets(Context& p_context) {
  const Registries reg = Find(p_context);
  if (reg.elements == nullptr) return;
  // Gains are checked per power asset, so a power shared by several elements is reported once.
  // Replays are checked per element below, because there the listed power itself has to be the
  // registry's.
  for (const Power* power : p_context.Database().All<Power>()) {
    if (dynamic_cast<const GetEffect*>(power->m_effect) != nullptr && power->m_effect != reg.elements->m_getEffect) {
      p_context.Error(*power, "m_effect", "C1 a gain power uses the registry's one gain effect");
    }
  }
  for (const Holder& holder : Holders(p_context)) {
    for (const Listed& listed : PowersOf(holder)) {
      if (dynamic_cast<const Replay*>(listed.power->m_effect) != nullptr &&
          listed.power != reg.elements->m_replayPower) {
        p_context.Error(*holder.asset, listed.field, "C1 a replay uses the registry's one replay power");
      }
    }
  }
}

// C2: the none condition counts no points at the end, so unconditional powers leave the condition empty.
void CheckNoneCondition(Context& p_context) {
  const Registries reg = Find(p_context);
  // An unset none entry has to end the rule here: it would equal the empty condition of each
  // unconditional power and report them all.
  if (reg.conditions == nullptr || reg.conditions->m_none == nullptr) return;
  for (const Power* power : p_context.Database().All<Power>()) {
    if (power->m_condition == reg.conditions->m_none) {
      p_context.Error(*power, "m_condition",
                      "C2 an unconditional power leaves the condition empty, never the none condition");
    }
  }
}

// C3, C4: what the colours may give, so that the running points equal the final score.
void CheckColours(Context& p_context) {
  const Registries reg = Find(p_context);
  if (reg.elements == nullptr) return;
  const ElementManager& em = *reg.elements;
  for (const Holder& holder : Holders(p_context)) {
    // Monuments, tokens and cards without a colour have no colour rule to keep.
    if (holder.card == nullptr || holder.card->m_color == nullptr) continue;
    const CardColor* color = holder.card->m_color;
    const bool resourceCard = color == em.m_brownCard || color == em.m_greyCard;
    for (const Listed& listed : PowersOf(holder)) {
      // Fired powers are in the list too, so a red card whose triggered power gives points is
      // reported under "/m_power".
      if ((resourceCard || color == em.m_redCard) && GivesPoints(*listed.power, em)) {
        p_context.Error(*holder.asset, listed.field,
                        "C3 red, brown and grey cards give no points: no score category counts them");
      }
      // All three must hold: a gain effect, a resource as its element and no condition. A resource
      // gain that depends on a count therefore fails as well.
      if (resourceCard && (dynamic_cast<const GetEffect*>(listed.power->m_effect) == nullptr ||
                           dynamic_cast<const ResourceElement*>(listed.power->m_element) == nullptr ||
                           listed.power->m_condition != nullptr)) {
        p_context.Error(*holder.asset, listed.field,
                        "C4 brown and grey cards give only resources: destroying one takes back only resources");
      }
    }
  }
}

// C5: dynamic points are recounted only on the changes that can alter them.
void CheckDynamicPoints(Context& p_context) {
  const Registries reg = Find(p_context);
  if (!reg.Complete()) return;
  const ElementManager& em = *reg.elements;
  for (const Power* power : p_context.Database().All<Power>()) {
    if (!GivesPoints(*power, em)) continue;
    const bool countOf = power->m_condition == reg.conditions->m_countOf;
    const bool mostOf = power->m_condition == reg.conditions->m_mostOf;
    // Points without one of these two conditions do not vary with holdings, so the rule has
    // nothing to say about them.
    if (!countOf && !mostOf) continue;
    // Only count-of is tied to the owner; a most-of power may name another target.
    if (countOf && power->m_conditionTarget != reg.targets->m_self) {
      p_context.Error(*power, "m_conditionTarget",
                      "C5 a count-of points power counts its owner's own holdings (target Self)");
    }
    const Element* counted = power->m_conditionElement;
    // A missing element is reported as well. A count-of power that counts the opponent's brown
    // cards draws two errors, one for the target and one for the element.
    if (counted == nullptr || counted == em.m_resourceCard || counted == em.m_brownCard || counted == em.m_greyCard) {
      p_context.Error(*power, "m_conditionElement",
                      "C5 a points power never counts resource cards, brown or grey: their loss is never recounted");
    }
  }
}

// C6, C7, C10: where symbols come from.
void CheckSymbols(Context& p_context) {
  const Registries reg = Find(p_context);
  if (!reg.Complete()) return;
  const ElementManager& em = *reg.elements;
  // Number of green-card gains found per symbol, filled over all holders and judged after the
  // loop. The balance symbol never enters it.
  std::map<const ScientificSymbol*, int> greenCards;
  for (const Holder& holder : Holders(p_context)) {
    int symbols = 0;
    bool shields = false;
    for (const Listed& listed : PowersOf(holder)) {
      const Power& power = *listed.power;
      // Collected ahead of the symbol test, whose continue would otherwise skip the shield powers.
      shields = shields || GivesShield(power, em);
      if (!GivesSymbol(power)) continue;
      // Counted before the source is checked, so the limit of one per element also covers the
      // balance symbol and symbols in the wrong place.
      ++symbols;
      const auto* symbol = static_cast<const ScientificSymbol*>(power.m_element);
      // The balance symbol has its own source rule and leaves the loop here, so neither the
      // green-card rule nor the deck counts apply to it.
      if (symbol == em.m_balanceScientificSymbol) {
        // The null test keeps a card or monument from matching a registry whose law token is
        // unset, since both sides would then be null.
        if (holder.token == nullptr || holder.token != em.m_lawProgress) {
          p_context.Error(*holder.asset, listed.field, "C6 the balance symbol comes only from the law token");
        }
        continue;
      }
      if (holder.card == nullptr || holder.card->m_color != em.m_greenCard) {
        p_context.Error(*holder.asset, listed.field, "C7 symbols come only from green cards");
        // A symbol from a wrong source does not count towards the pairs below; one on a green card
        // with a wrong count, target or condition is reported but still counts.
        continue;
      }
      if (power.m_count != 1 || power.m_target != reg.targets->m_self || power.m_condition != nullptr) {
        p_context.Error(*holder.asset, listed.field,
                        "C7 a green card gives its one symbol once, to itself, without condition");
      }
      ++greenCards[symbol];
    }
    if (symbols > 1) {
      p_context.Error(*holder.asset, "m_powers",
                      "C7 an element gives at most one symbol, found " + std::to_string(symbols));
    }
    if (symbols > 0 && shields) {
      p_context.Error(*holder.asset, "m_powers",
                      "C10 an element gives shields or a symbol, never both: a move could end the match twice");
    }
  }
  // The deck-wide counts hold for a whole match content only.
  if (p_context.Database().All<GameConfigSO>().empty()) return;
  // Catches a symbol found on a single green card. One that sits on no green card has no entry
  // here and shows only through the size test below.
  for (const auto& [symbol, count] : greenCards) {
    if (count < 2) {
      p_context.Error(
          *symbol, "",
          "C7 each card symbol sits on at least 2 green cards, so a pair can form; found " + std::to_string(count));
    }
  }
  if (greenCards.size() < 6) {
    p_context.Error(
        *reg.elements, "m_balanceScientificSymbol",
        "C7 at least 6 symbols besides the balance sit on cards, found " + std::to_string(greenCards.size()));
  }
}

// C8, C9: the single pending-action slot and triggered powers.
void CheckForcedActions(Context& p_context) {
  const Registries reg = Find(p_context);
  if (!reg.Complete()) return;
  const ElementManager& em = *reg.elements;
  for (const Holder& holder : Holders(p_context)) {
    // Counts listed and fired powers together: a card with a grey-card removal and a build from
    // the discard reaches 2 and is reported after the loop.
    int forced = 0;
    for (const Listed& listed : PowersOf(holder)) {
      const Power& power = *listed.power;
      const bool isForced = IsForced(power, em);
      // Wider than isForced: replay and economy powers must also target their owner, but they do
      // not use up the one forced action an element may have.
      const bool selfOnly = isForced || dynamic_cast<const Replay*>(power.m_effect) != nullptr ||
                            dynamic_cast<const Economy*>(power.m_effect) != nullptr;
      if (selfOnly && power.m_target != reg.targets->m_self) {
        p_context.Error(*holder.asset, listed.field, "C8 forced, replay and economy powers target Self");
      }
      if (listed.fired && (isForced || GivesSymbol(power))) {
        p_context.Error(*holder.asset, listed.field,
                        "C9 a triggered power fires out of turn: it grants no symbol and no forced action");
      }
      // From here on only forced powers count, so the checks that apply to others have to stay
      // above.
      if (!isForced) continue;
      ++forced;
      if (holder.card != nullptr && holder.card->m_color == em.m_greenCard) {
        p_context.Error(*holder.asset, listed.field, "C8 no forced action on a green card");
      }
    }
    if (forced > 1) {
      p_context.Error(*holder.asset, "m_powers",
                      "C8 at most one forced-action power per element, found " + std::to_string(forced));
    }
  }
  // Goes over the power assets rather than the holders, so a triggered power that no element lists
  // is checked too.
  for (const Power* power : p_context.Database().All<Power>()) {
    auto* proc = dynamic_cast<const PowerProc*>(power);
    if (proc == nullptr) continue;
    if (proc->m_condition != reg.conditions->m_onBuild && proc->m_condition != reg.conditions->m_onChain) {
      p_context.Error(*power, "m_condition", "C9 a triggered power fires on build or on chain");
    }
    if (proc->m_power == nullptr) {
      p_context.Error(*power, "m_power", "C9 a triggered power names the power it fires");
    }
  }
}

// The tutorial content: what the tutorial deal reads, or, checked without the game-step graph, a match
// content without guilds (only the tutorial deals none).
std::set<const GameConfigSO*> TutorialConfigs(const Context& p_context) {
  // Both signs are joined in one set, so a config found both ways appears once. The caller treats
  // membership as the switch between the C18 demands and those of a random deal.
  std::set<const GameConfigSO*> tutorial;
  for (const GameConfigSO* config : p_context.Database().All<GameConfigSO>()) {
    if (config->m_cardsGuilds.empty()) tutorial.insert(config);
  }
  for (const InitTutorialGame* action : p_context.Database().All<InitTutorialGame>()) {
    if (action->m_tutorialGameConfig != nullptr) tutorial.insert(action->m_tutorialGameConfig);
  }
  return tutorial;
}

void CheckCostList(Context& p_context, const DataAsset& p_asset, const std::vector<ResourceElement*>& p_cost,
                   const ElementManager& p_elements) {
  // The null test skips empty entries and also keeps them from matching a wildcard the registry
  // leaves unset.
  for (std::size_t i = 0; i < p_cost.size(); ++i) {
    if (p_cost[i] != nullptr &&
        (p_cost[i] == p_elements.m_primaryResource || p_cost[i] == p_elements.m_manufacturedResource)) {
      p_context.Error(p_asset, Field("m_ressourcesCost", i), "C11 a cost names real resources, never a wildcard");
    }
  }
}

// C11, C12, C14, C18: the lists of the match content.
void CheckMatchContent(Context& p_context) {
  // Not tested right away: the sizes, ages and repeats can be checked without the element
  // registry. Only the purple test and the cost lists need it.
  const Registries reg = Find(p_context);
  const auto tutorial = TutorialConfigs(p_context);
  // Gathered from all non-tutorial configs before the main loop starts, because a tutorial config
  // may come ahead of the config whose monuments it borrows.
  std::set<const ObelonElement*> mainMonuments;
  for (const GameConfigSO* config : p_context.Database().All<GameConfigSO>()) {
    if (tutorial.count(config) == 0) mainMonuments.insert(config->m_obelons.begin(), config->m_obelons.end());
  }
  for (const GameConfigSO* config : p_context.Database().All<GameConfigSO>()) {
    const bool isTutorial = tutorial.count(config) != 0;
    // Each row refers to a list without copying it, with the age its cards must show and the size
    // it needs. A tutorial's age III holds 20 itself because its guild list must be empty; a
    // random match holds at least 17 plus 3 guilds.
    const struct {
      const char* field;
      const std::vector<CardElement*>& list;
      int age;
      int least;
    } lists[] = {
        {"m_cardsAgeI", config->m_cardsAgeI, 1, k_cardsDealtPerAge},
        {"m_cardsAgeII", config->m_cardsAgeII, 2, k_cardsDealtPerAge},
        {"m_cardsAgeIII", config->m_cardsAgeIII, 3, isTutorial ? k_cardsDealtPerAge : k_cardsDealtAgeIII},
        {"m_cardsGuilds", config->m_cardsGuilds, 3, isTutorial ? 0 : k_guildsDealt},
    };
    for (const auto& entry : lists) {
      const int size = static_cast<int>(entry.list.size());
      // For a tutorial the size is exact, so 21 cards are as wrong as 19; a random deal accepts
      // any surplus.
      if (isTutorial && size != entry.least) {
        p_context.Error(*config, entry.field,
                        "C18 the tutorial deals its list in order: exactly " + std::to_string(entry.least) +
                            " cards, found " + std::to_string(size));
      } else if (!isTutorial && size < entry.least) {
        p_context.Error(
            *config, entry.field,
            "C11 the deal needs at least " + std::to_string(entry.least) + " cards, found " + std::to_string(size));
      }
      // Starts afresh for each list. A card in the lists of two ages is caught by the age test
      // instead, since it has a single m_age, and one in both the age III and the guild list by
      // the colour test.
      std::set<const CardElement*> seen;
      for (std::size_t i = 0; i < entry.list.size(); ++i) {
        const CardElement* card = entry.list[i];
        if (card == nullptr) continue;
        if (!seen.insert(card).second) {
          p_context.Error(*config, Field(entry.field, i), "C11 a card is listed once");
        }
        // Reported on the card, not on the config, as the card holds the field that differs.
        // Guilds count as age 3.
        if (card->m_age != entry.age) {
          p_context.Error(
              *card, "m_age",
              std::string("C11 the card's age differs from its list ") + entry.field + " of " + config->Id());
        }
        const bool guildList = std::string(entry.field) == "m_cardsGuilds";
        // True in both wrong cases: a purple card in an age list, and a card of another colour in
        // the guild list.
        if (reg.elements != nullptr && (card->m_color == reg.elements->m_purpleCard) != guildList) {
          p_context.Error(*config, Field(entry.field, i),
                          "C11 purple cards are the guilds, and only the guild list holds them");
        }
      }
    }
    const int monuments = static_cast<int>(config->m_obelons.size());
    const int tokens = static_cast<int>(config->m_progress.size());
    if (monuments < k_monumentsDrawn) {
      p_context.Error(*config, "m_obelons",
                      (isTutorial ? "C18" : "C12") + std::string(" the draft draws ") +
                          std::to_string(k_monumentsDrawn) + " monuments, found " + std::to_string(monuments));
    }
    // 7 tokens are enough for a tutorial, which needs 5, but not for a random match, which needs
    // 8.
    const int leastTokens = isTutorial ? k_tokensOnBoard : k_tokensOnBoard + k_tokensOffered;
    if (tokens < leastTokens) {
      p_context.Error(*config, "m_progress",
                      (isTutorial ? "C18" : "C14") + std::string(" the content needs ") + std::to_string(leastTokens) +
                          " tokens, found " + std::to_string(tokens));
    }
    if (isTutorial) {
      for (std::size_t i = 0; i < config->m_obelons.size(); ++i) {
        // Looks for the monument in the union of all main configs, so it does not matter which of
        // them lists it.
        if (config->m_obelons[i] != nullptr && mainMonuments.count(config->m_obelons[i]) == 0) {
          p_context.Error(*config, Field("m_obelons", i),
                          "C18 a tutorial monument is one of the main content, which the clearing resets");
        }
      }
    }
  }
  // The list checks above have already reported; only the wildcard test on costs stops without the
  // registry.
  if (reg.elements == nullptr) return;
  // Covers each card in the database, including cards that no config lists.
  for (const CardElement* card : p_context.Database().All<CardElement>()) {
    CheckCostList(p_context, *card, card->m_ressourcesCost, *reg.elements);
  }
  for (const ObelonElement* monument : p_context.Database().All<ObelonElement>()) {
    CheckCostList(p_context, *monument, monument->m_ressourcesCost, *reg.elements);
  }
}

// Returns the first condition of the requested class, or null when the container has none. Callers
// treat null as a missing limit, the same as a wrong one.
template <class Rule, class ContainerT>
const Rule* FindCondition(const ContainerT& p_container) {
  for (const auto* condition : p_container.m_conditions) {
    if (auto* rule = dynamic_cast<const Rule*>(condition)) return rule;
  }
  return nullptr;
}

// C12: one tucked card per monument (each build tucks it into its own copy), four monuments per player
// and no duplicate.
void CheckMonumentContainers(Context& p_context) {
  for (const ObelonElement* monument : p_context.Database().All<ObelonElement>()) {
    const ObelonCardContainer* tucked = monument->m_obelonCardContainerSO;
    if (tucked == nullptr) continue;  // reported by the monument check
    const MaxCardsCount* max = FindCondition<MaxCardsCount>(*tucked);
    // The limit has to be present and equal to 1; a container without the condition fails like one
    // with a limit of 2.
    if (max == nullptr || max->m_countMax != 1) {
      p_context.Error(*tucked, "m_conditions", "C12 a tucked-card container holds one card (MaxCardsCount 1)");
    }
  }
  // A set, so a container that two players share is checked and reported once.
  std::set<const PlayerObelonsContainer*> built;
  for (const PlayerSO* player : p_context.Database().All<PlayerSO>()) {
    if (player->m_obelons != nullptr) built.insert(player->m_obelons);
  }
  for (const PlayerObelonsContainer* container : built) {
    const MaxObelonsCount* max = FindCondition<MaxObelonsCount>(*container);
    if (max == nullptr || max->m_countMax != k_monumentsPerPlayer) {
      p_context.Error(*container, "m_conditions", "C12 a player builds at most 4 monuments (MaxObelonsCount 4)");
    }
    if (FindCondition<NoObelonsDuplicate>(*container) == nullptr) {
      p_context.Error(*container, "m_conditions", "C12 a player holds a monument once (NoObelonsDuplicate)");
    }
  }
}

// C20: the counters the views and the track listen to, and the starting coins.
void CheckCounters(Context& p_context) {
  const auto players = p_context.Database().All<PlayerSO>();
  // Event of the first shield counter that has one; each later player is compared with it.
  const Zelmor::Event* shieldEvent = nullptr;
  for (const PlayerSO* player : players) {
    const struct {
      const char* field;
      const PlayerCounter* counter;
    } counters[] = {
        {"m_gold", player->m_gold}, {"m_shields", player->m_shields}, {"m_victoryPoints", player->m_victoryPoints}};
    for (const auto& entry : counters) {
      // Tells a counter that is missing, reported on the player, from one that exists but raises
      // nothing, reported on the counter itself.
      if (entry.counter == nullptr) {
        p_context.Error(*player, entry.field, "C20 a player needs this counter");
      } else if (entry.counter->m_eventOnChange == nullptr) {
        p_context.Error(*entry.counter, "m_eventOnChange",
                        std::string("C20 the ") + entry.field + " counter raises its change event");
      }
    }
    if (player->m_gold != nullptr && player->m_gold->InitialValue() != k_startingCoins) {
      p_context.Error(*player->m_gold, "m_initialValue",
                      "C20 a player starts with " + std::to_string(k_startingCoins) + " coins, found " +
                          std::to_string(player->m_gold->InitialValue()));
    }
    const auto tracks = p_context.Database().All<MilitaryTrack>();
    // Compares only when the content has a track that names its event. Without one, the comparison
    // between the players below still applies.
    if (player->m_shields != nullptr && !tracks.empty() && tracks.front()->m_shieldsChange != nullptr &&
        player->m_shields->m_eventOnChange != tracks.front()->m_shieldsChange) {
      p_context.Error(
          *player->m_shields, "m_eventOnChange",
          "C20 the shield counter raises the event the track moves on, " + tracks.front()->m_shieldsChange->Id());
    }
    if (player->m_shields != nullptr && player->m_shields->m_eventOnChange != nullptr) {
      if (shieldEvent == nullptr) {
        shieldEvent = player->m_shields->m_eventOnChange;
      } else if (shieldEvent != player->m_shields->m_eventOnChange) {
        p_context.Error(*player->m_shields, "m_eventOnChange",
                        "C20 both players' shield counters raise the one event the track listens to");
      }
    }
  }
}

// C13: nothing resets the current player after the draft, so the pick order gives each player half of the
// picks and leaves the first player current once the last pick and its swap are done.
void CheckPickOrder(Context& p_context) {
  for (const NextDraftAction* draft : p_context.Database().All<NextDraftAction>()) {
    // A wrong number of picks ends the check of this draft, since an even split into 4 and 4 is
    // only possible with 8.
    if (draft->m_obelonsToDraft != k_monumentsDrawn) {
      p_context.Error(*draft, "m_obelonsToDraft",
                      "C13 the draft picks " + std::to_string(k_monumentsDrawn) + " monuments, found " +
                          std::to_string(draft->m_obelonsToDraft));
      continue;
    }
    // Replays the draft with the first player as 0, asking after each pick, the last included,
    // whether to swap. With swaps after picks 1, 3, 5 and 7, player 0 takes 1, 4, 5 and 8 and
    // player 1 takes 2, 3, 6 and 7. That is 4 each with player 0 current at the end, so it passes;
    // one more swap after pick 8 would keep the split but leave player 1 current.
    int current = 0;
    int picks[2] = {0, 0};
    for (int pick = 1; pick <= draft->m_obelonsToDraft; ++pick) {
      ++picks[current];
      if (draft->NeedsSwap(pick)) current = 1 - current;
    }
    // An uneven split hides the test on who is current, so a draft gets one of the two errors at
    // most.
    if (picks[0] != k_monumentsPerPlayer || picks[1] != k_monumentsPerPlayer) {
      p_context.Error(*draft, "m_obelonsPickOrder",
                      "C13 each player picks " + std::to_string(k_monumentsPerPlayer) + " monuments, found " +
                          std::to_string(picks[0]) + " and " + std::to_string(picks[1]));
    } else if (current != 0) {
      p_context.Error(*draft, "m_obelonsPickOrder",
                      "C13 the draft leaves the first player current, or one player plays twice at the start");
    }
  }
}

}  // namespace

// The one entry point of the rules: a rule function takes effect only once it is added here.
void AddContentRules(GameDataCheck& p_check) {
  p_check.AddRule(CheckSharedAssets);
  p_check.AddRule(CheckNoneCondition);
  p_check.AddRule(CheckColours);
  p_check.AddRule(CheckDynamicPoints);
  p_check.AddRule(CheckSymbols);
  p_check.AddRule(CheckForcedActions);
  p_check.AddRule(CheckMatchContent);
  p_check.AddRule(CheckMonumentContainers);
  p_check.AddRule(CheckCounters);
  p_check.AddRule(CheckPickOrder);
}

}  // namespace Tarvo
