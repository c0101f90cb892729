/*
 * Loads a content folder into an asset database, tallies what its cards, monuments and tokens do,
 * and writes the tallies as text. RunContentReport registers the asset types, loads the folder,
 * builds a Report on the result and goes on only when all three registries were found. The Report
 * recognises colours, targets and conditions by comparing pointers with those registries. Powers
 * fills the tallies and the set of covered keys while it walks the elements, so it has to run
 * before Coverage, which turns that set into the final 0 or 1. Decks and Costs need no earlier
 * step.
 */
#include "ContentReport.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/CommonTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/setup/DealActions.h"
#include "game/model/CardElement.h"
#include "game/model/ConditionManager.h"
#include "game/model/Effect.h"
#include "game/model/ElementManager.h"
#include "game/model/GameConfigSO.h"
#include "game/model/Kinds.h"
#include "game/model/ModelTypes.h"
#include "game/model/ObelonElement.h"
#include "game/model/Power.h"
#include "game/model/PowerProc.h"
#include "game/model/PowerTypes.h"
#include "game/model/ProgressElement.h"
#include "game/model/ResourceElement.h"
#include "game/model/ScientificSymbol.h"
#include "game/model/TargetManager.h"
#include "game/record/RecordTypes.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/FieldList.h"
#include "ui/events/UIEventsTypes.h"
#include "match/ai/BrainIA.h"

namespace Tarvo {

namespace {

constexpr int k_dealtPerAge = 20;
constexpr int k_dealtAgeIII = 17;

// Cards per colour and shields per age that the brains' estimator tables count on.
struct Expected {
  // Must be spelled as ColourName returns it, since Deck uses it as the key of its colour counts;
  // a differing name would read as 0 cards held.
  const char* color;
  int perAge[3];
};
constexpr Expected k_expectedColours[] = {
    {"brown", {6, 3, 0}}, {"grey", {2, 2, 0}},   {"blue", {3, 4, 6}},   {"green", {4, 4, 4}},
    {"red", {4, 5, 5}},   {"yellow", {4, 4, 5}}, {"purple", {0, 0, 3}},
};
constexpr int k_expectedShields[3] = {4, 8, 12};

// Drops everything up to the first dot of the registered name, so "A.B" gives "B" and a name
// without a dot stays whole. Coverage compares effect classes by this short name, so a class
// registered under another name shows up there as missing.
std::string TypeName(const Zelmor::Engine::DataAsset* p_asset) {
  if (p_asset == nullptr) return "none";
  std::string name = Zelmor::Engine::TypeRegistry::NameOf(*p_asset);
  const auto dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

class Report {
 public:
  // Keeps references to the database and the stream, so both must outlive the report. The first
  // registry of each kind is used; one that is absent leaves its pointer null for Complete to
  // detect.
  Report(const Zelmor::Engine::AssetDatabase& p_db, std::ostream& p_out) : m_db(p_db), m_out(p_out) {
    if (auto all = p_db.All<ElementManager>(); !all.empty()) m_elements = all.front();
    if (auto all = p_db.All<ConditionManager>(); !all.empty()) m_conditions = all.front();
    if (auto all = p_db.All<TargetManager>(); !all.empty()) m_targets = all.front();
  }

  // Has to hold before Powers runs: TargetName, ConditionName and GainBranch read through the
  // registry pointers without testing them.
  bool Complete() const { return m_elements != nullptr && m_conditions != nullptr && m_targets != nullptr; }

  void Decks() {
    // Two signs mark a tutorial config: a tutorial deal action names it, or it lists no guilds.
    // The second also works for content that holds no deal action.
    std::set<const GameConfigSO*> tutorial;
    for (const InitTutorialGame* action : m_db.All<InitTutorialGame>()) tutorial.insert(action->m_tutorialGameConfig);
    for (const GameConfigSO* config : m_db.All<GameConfigSO>()) {
      if (config->m_cardsGuilds.empty()) tutorial.insert(config);
    }
    for (const GameConfigSO* config : m_db.All<GameConfigSO>()) {
      const bool isTutorial = tutorial.count(config) != 0;
      m_out << "match content " << config->Id() << (isTutorial ? " (tutorial, dealt in order)" : "") << "\n";
      const std::vector<CardElement*>* lists[3] = {&config->m_cardsAgeI, &config->m_cardsAgeII, &config->m_cardsAgeIII};
      for (int age = 0; age < 3; ++age) {
        std::vector<const CardElement*> cards(lists[age]->begin(), lists[age]->end());
        // Guilds join the age III cards for the colour count, but the size passed on as p_ageCards
        // leaves them out, because they are dealt from their own pool with their own share.
        if (age == 2) cards.insert(cards.end(), config->m_cardsGuilds.begin(), config->m_cardsGuilds.end());
        const int guilds = age == 2 && !isTutorial ? static_cast<int>(config->m_cardsGuilds.size()) : 0;
        Deck(age, cards, static_cast<int>(lists[age]->size()), guilds, isTutorial);
      }
      m_out << fmt::format("  monuments {}, tokens {}\n", config->m_obelons.size(), config->m_progress.size());
    }
  }

  // Walks every element first and prints afterwards, since the sections are only complete after
  // the last token. The tallies are never cleared, so a second call would count everything twice.
  void Powers() {
    for (const CardElement* card : m_db.All<CardElement>()) Walk(card->m_powers, "card " + card->m_nameId);
    for (const ObelonElement* monument : m_db.All<ObelonElement>())
      Walk(monument->m_powers, "monument " + monument->m_nameId);
    for (const ProgressElement* token : m_db.All<ProgressElement>()) Walk(token->m_powers, "token " + token->m_nameId);
    Section("effects used", m_effects);
    Section("gain branches used", m_branches);
    Section("conditions used", m_conditionUse);
    Section("targets used", m_targetUse);
    Section("triggered powers", m_triggers);
  }

  void Costs() {
    m_out << "cost curves (resources in the cost: cards; coin cost: cards)\n";
    // The outer key is the row: 1 to 3 for the ages, 4 for guilds, 5 for monuments. The inner key
    // is the cost and the value is how many elements have it.
    std::map<int, std::map<int, int>> resources, coins;
    for (const CardElement* card : m_db.All<CardElement>()) {
      // Purple cards get a row of their own, so that their costs do not blur the age III curve.
      const int age = m_elements != nullptr && card->m_color == m_elements->m_purpleCard ? 4 : card->m_age;
      // Counts the entries of the cost list, not the distinct resources: a list with three entries
      // lands under 3 even when two of them are the same resource.
      ++resources[age][static_cast<int>(card->m_ressourcesCost.size())];
      ++coins[age][card->m_goldCost];
    }
    for (const ObelonElement* monument : m_db.All<ObelonElement>()) {
      ++resources[5][static_cast<int>(monument->m_ressourcesCost.size())];
      ++coins[5][monument->m_goldCost];
    }
    const char* labels[] = {"", "age I", "age II", "age III", "guilds", "monuments"};
    for (const auto& [age, curve] : resources) {
      // The range test keeps an unexpected m_age from indexing outside the labels; such cards
      // still get a row, marked "age ?".
      std::string line = fmt::format("  {:<10} resources", age >= 1 && age <= 5 ? labels[age] : "age ?");
      for (const auto& [count, cards] : curve) line += fmt::format(" {}:{}", count, cards);
      line += "; coins";
      // Both maps are increased side by side above, so each age found in resources has its coin
      // curve too.
      for (const auto& [count, cards] : coins[age]) line += fmt::format(" {}:{}", count, cards);
      m_out << line << "\n";
    }
  }

  // The coverage list: every power kind a match can meet.
  int Coverage() {
    // Each pair is looked up as "kind:name", for example "remove:grey card", and must match letter
    // for letter the keys that One inserts. A new power kind needs its key inserted there and its
    // pair listed here.
    const char* required[][2] = {
        {"effect", "GetEffect"},
        {"effect", "SetResourceCost"},
        {"effect", "Remove"},
        {"effect", "BuildFromDiscard"},
        {"effect", "GetProgressFrom3OutGame"},
        {"effect", "Replay"},
        {"effect", "Economy"},
        {"effect", "ReduceBuildResource"},
        {"effect", "GetOnBuild"},
        {"effect", "GetOnChain"},
        {"branch", "raw resource"},
        {"branch", "raw resource x2"},
        {"branch", "manufactured resource"},
        {"branch", "raw wildcard"},
        {"branch", "manufactured wildcard"},
        {"branch", "symbol"},
        {"branch", "shield"},
        {"branch", "coin"},
        {"branch", "victory point"},
        {"remove", "coin"},
        {"remove", "grey card"},
        {"remove", "brown card"},
        {"reduce", "colour"},
        {"reduce", "monument"},
        {"condition", "countOf"},
        {"condition", "mostOf"},
        {"condition", "onBuild"},
        {"condition", "onChain"},
        {"target", "self"},
        {"target", "opponent"},
        {"target", "both"},
        {"trigger", "on build of a card colour"},
        {"trigger", "on build of a monument"},
        {"trigger", "on chain"},
        {"trigger", "by the opponent's build"},
    };
    std::vector<std::string> missing;
    for (const auto& [kind, name] : required) {
      if (m_covered.count(std::string(kind) + ":" + name) == 0) missing.push_back(std::string(kind) + " " + name);
    }
    // With two of the 35 pairs absent this prints "33 of 35 covered", then one MISSING line for
    // each, and the method returns 1.
    m_out << "coverage: " << (std::size(required) - missing.size()) << " of " << std::size(required) << " covered\n";
    for (const std::string& item : missing) m_out << "  MISSING " << item << "\n";
    return missing.empty() ? 0 : 1;
  }

 private:
  // p_cards holds the guilds for age III while p_ageCards counts only the age's own list. p_guilds
  // is 0 for the other ages and for a tutorial.
  void Deck(int p_age, const std::vector<const CardElement*>& p_cards, int p_ageCards, int p_guilds, bool p_inOrder) {
    std::map<std::string, int> colours;
    int shields = 0;
    for (const CardElement* card : p_cards) {
      if (card == nullptr) continue;
      // A card without a colour is counted under "none", which has no row in the expected table
      // and so is not printed.
      const std::string colour = card->m_color != nullptr ? ColourName(card->m_color) : "none";
      ++colours[colour];
      // Only red cards add to the shield total that is set against k_expectedShields. The power's
      // m_count is added, so one power giving 2 shields counts as 2.
      if (colour == "red") {
        for (const Power* power : card->m_powers) {
          if (power != nullptr && m_elements != nullptr && power->m_element == m_elements->m_shield) {
            shields += power->m_count;
          }
        }
      }
    }
    const char* names[] = {"I", "II", "III"};
    // A random deal of d cards out of n keeps each colour's share: the expected dealt count is k*d/n.
    const int dealtAge = p_age == 2 ? k_dealtAgeIII : k_dealtPerAge;
    // With 23 cards in the list the share is 20/23, about 0.87, so 6 brown cards count as 5.22
    // dealt, and an expected 6 leaves a shortfall of 0.78. A tutorial deals its whole list, hence
    // 1.0; the same value avoids dividing by an empty list. The cap stops a short list from
    // dealing more than it holds.
    const double share = p_inOrder || p_ageCards == 0 ? 1.0 : std::min(1.0, double(dealtAge) / p_ageCards);
    // Three guilds are dealt whatever the pool: out of 7 purple cards the share is 3/7, which
    // gives 3.00 dealt and no shortfall.
    const double guildShare = p_guilds == 0 ? 0.0 : std::min(1.0, 3.0 / p_guilds);
    m_out << fmt::format("  age {}: {} cards{}\n", names[p_age], p_ageCards,
                         p_guilds > 0 ? fmt::format(" + {} guilds", p_guilds) : "");
    for (const Expected& expected : k_expectedColours) {
      // Indexing the map adds a 0 for a colour that the list lacks, so its row is still printed.
      const int held = colours[expected.color];
      const double dealt = std::string(expected.color) == "purple" ? held * guildShare : held * share;
      // Positive when fewer cards are dealt than the brains count on, negative when there are
      // more.
      const double shortfall = expected.perAge[p_age] - dealt;
      m_out << fmt::format("    {:<7} {:>2}  dealt {:>5.2f}  brains expect {:>2}  shortfall {:>5.2f}\n", expected.color,
                           held, dealt, expected.perAge[p_age], shortfall);
    }
    m_out << fmt::format("    shields on red {:>2}  dealt {:>5.2f}  brains expect {:>2}  shortfall {:>5.2f}\n", shields,
                         shields * share, k_expectedShields[p_age], k_expectedShields[p_age] - shields * share);
  }

  // Compares pointers, so the printed name does not depend on how the asset is called; a colour
  // outside the registry falls back to its id. The argument must not be null, which the callers
  // test first.
  std::string ColourName(const CardColor* p_color) const {
    if (m_elements == nullptr) return p_color->Id();
    const std::pair<const CardColor*, const char*> named[] = {
        {m_elements->m_brownCard, "brown"},   {m_elements->m_greyCard, "grey"},
        {m_elements->m_blueCard, "blue"},     {m_elements->m_greenCard, "green"},
        {m_elements->m_redCard, "red"},       {m_elements->m_yellowCard, "yellow"},
        {m_elements->m_purpleCard, "purple"}, {m_elements->m_resourceCard, "resource cards"}};
    for (const auto& [color, name] : named) {
      if (color == p_color) return name;
    }
    return p_color->Id();
  }

  std::string TargetName(const Target* p_target) const {
    if (p_target == nullptr) return "none";
    if (p_target == m_targets->m_self) return "self";
    if (p_target == m_targets->m_opponant) return "opponent";
    if (p_target == m_targets->m_both) return "both";
    return p_target->Id();
  }

  // An absent condition gives an empty string, which One takes as unconditional and leaves out of
  // the tally. The registry's none condition is a real asset and is counted as "none".
  std::string ConditionName(const Condition* p_condition) const {
    if (p_condition == nullptr) return "";
    if (p_condition == m_conditions->m_countOf) return "countOf";
    if (p_condition == m_conditions->m_mostOf) return "mostOf";
    if (p_condition == m_conditions->m_onBuild) return "onBuild";
    if (p_condition == m_conditions->m_onChain) return "onChain";
    if (p_condition == m_conditions->m_none) return "none";
    return p_condition->Id();
  }

  std::string CountedName(const Element* p_element) const {
    if (p_element == nullptr) return "nothing";
    // Tested before the colour cast: the resource-card entry is itself a CardColor, and ColourName
    // would turn it into "resource cards cards".
    if (p_element == m_elements->m_resourceCard) return "resource cards";
    if (auto* color = dynamic_cast<const CardColor*>(p_element)) return ColourName(color) + " cards";
    if (dynamic_cast<const ObelonElement*>(p_element) != nullptr) return "monuments";
    if (dynamic_cast<const ProgressElement*>(p_element) != nullptr) return "tokens";
    if (p_element == m_elements->m_coin) return "coins";
    return p_element->Id();
  }

  // The wildcards are compared by identity ahead of the class casts, so they can never be reported
  // as plain resources. A raw gain of 2 or more falls under "raw resource x2", so 3 lands there as
  // well.
  std::string GainBranch(const Power& p_power) {
    const Element* element = p_power.m_element;
    if (element == nullptr) return "nothing";
    if (element == m_elements->m_primaryResource) return "raw wildcard";
    if (element == m_elements->m_manufacturedResource) return "manufactured wildcard";
    if (dynamic_cast<const PrimaryResource*>(element) != nullptr)
      return p_power.m_count >= 2 ? "raw resource x2" : "raw resource";
    if (dynamic_cast<const ManufacturedResource*>(element) != nullptr) return "manufactured resource";
    if (dynamic_cast<const ScientificSymbol*>(element) != nullptr) return "symbol";
    if (element == m_elements->m_shield) return "shield";
    if (element == m_elements->m_coin) return "coin";
    if (element == m_elements->m_victoryPoints) return "victory point";
    return "other";
  }

  void Walk(const std::vector<Power*>& p_powers, const std::string& p_holder) {
    for (const Power* power : p_powers) {
      if (power != nullptr) One(*power, p_holder, false);
    }
  }

  // Files one power under each section it belongs to. A triggered power is counted for itself
  // first, then the power it fires goes through the same steps with p_fired set.
  void One(const Power& p_power, const std::string& p_holder, bool p_fired) {
    const std::string effect = TypeName(p_power.m_effect);
    Count(m_effects, effect, "effect:" + effect);
    const std::string target = TargetName(p_power.m_target);
    Count(m_targetUse, target, "target:" + target);
    const std::string condition = ConditionName(p_power.m_condition);
    if (!condition.empty()) {
      // Builds a line such as "countOf brown cards of self per 2 -> coin". The "per" part is left
      // out for a count of 0 or 1.
      std::string detail = condition;
      if (condition == "countOf" || condition == "mostOf") {
        detail +=
            fmt::format(" {} of {}", CountedName(p_power.m_conditionElement), TargetName(p_power.m_conditionTarget));
        if (p_power.m_conditionElementCount >= 2) detail += fmt::format(" per {}", p_power.m_conditionElementCount);
        detail += " -> " + GainBranch(p_power);
      }
      Count(m_conditionUse, detail, "condition:" + condition);
      // The target of a condition covers its target kind just as the target of the power does, but
      // it is printed on a separate line.
      Count(m_targetUse, "condition " + TargetName(p_power.m_conditionTarget),
            "target:" + TargetName(p_power.m_conditionTarget));
    }
    if (dynamic_cast<const GetEffect*>(p_power.m_effect) != nullptr) {
      const std::string branch = GainBranch(p_power);
      // The printed line tells variants apart, as in "coin (opponent) (fired)", while the coverage
      // key is the bare branch: any variant covers it.
      Count(m_branches, branch + (target == "self" ? "" : " (" + target + ")") + (p_fired ? " (fired)" : ""),
            "branch:" + branch);
    }
    if (dynamic_cast<const Remove*>(p_power.m_effect) != nullptr) {
      const Element* element = p_power.m_element;
      // "remove:other" has no pair in the coverage list, so an unlisted element neither covers nor
      // fails anything; "reduce:other" below works the same way.
      m_covered.insert(element == m_elements->m_coin        ? "remove:coin"
                       : element == m_elements->m_greyCard  ? "remove:grey card"
                       : element == m_elements->m_brownCard ? "remove:brown card"
                                                            : "remove:other");
    }
    if (dynamic_cast<const ReduceBuildResource*>(p_power.m_effect) != nullptr) {
      m_covered.insert(dynamic_cast<const CardColor*>(p_power.m_element) != nullptr       ? "reduce:colour"
                       : dynamic_cast<const ObelonElement*>(p_power.m_element) != nullptr ? "reduce:monument"
                                                                                          : "reduce:other");
    }
    if (auto* proc = dynamic_cast<const PowerProc*>(&p_power)) {
      std::string trigger;
      // The chain condition decides before the condition element is looked at, so a chain trigger
      // is never filed as a build trigger.
      if (condition == "onChain") {
        trigger = "on chain";
      } else if (dynamic_cast<const ObelonElement*>(proc->m_conditionElement) != nullptr) {
        trigger = "on build of a monument";
      } else {
        trigger = "on build of a card colour";
      }
      Count(m_triggers, fmt::format("{} by {}: {}", trigger, TargetName(proc->m_conditionTarget), p_holder),
            "trigger:" + trigger);
      if (proc->m_conditionTarget == m_targets->m_opponant) m_covered.insert("trigger:by the opponent's build");
      // The descent ends at a fired power that is not itself a triggered one, or at a triggered
      // power that names none.
      if (proc->m_power != nullptr) One(*proc->m_power, p_holder, true);
    }
  }

  // Takes two keys because the printed lines are finer than the coverage: many lines may share one
  // covered key.
  void Count(std::map<std::string, int>& o_section, const std::string& p_line, const std::string& p_covered) {
    ++o_section[p_line];
    m_covered.insert(p_covered);
  }

  void Section(const char* p_title, const std::map<std::string, int>& p_section) {
    m_out << p_title << "\n";
    for (const auto& [line, count] : p_section) m_out << fmt::format("  {:<60} {}\n", line, count);
  }

  const Zelmor::Engine::AssetDatabase& m_db;
  std::ostream& m_out;
  const ElementManager* m_elements = nullptr;
  const ConditionManager* m_conditions = nullptr;
  const TargetManager* m_targets = nullptr;
  std::map<std::string, int> m_effects, m_branches, m_conditionUse, m_targetUse, m_triggers;
  // Holds "kind:name" keys, filled during Powers and read by Coverage.
  std::set<std::string> m_covered;
};

}  // namespace

int RunContentReport(const std::filesystem::path& p_folder, std::ostream& p_out, std::ostream& p_err) {
  // The registrations stand before the load, so that the classes of the assets are known by the
  // time the folder is read.
  Zelmor::RegisterCommonTypes();
  RegisterGameModelTypes();
  RegisterPowerAndPlayerTypes();
  RegisterGameFlowTypes();
  RegisterUIEventsTypes();
  RegisterRecordTypes();
  // The brain presets of the content.
  RegisterScoringBrainTypes();
  // With an error code, is_directory returns false on a failed lookup instead of throwing, so an
  // unreadable path takes the same exit as a missing one.
  std::error_code folderError;
  if (!std::filesystem::is_directory(p_folder, folderError)) {
    p_err << "content_report: no content folder at " << p_folder.string() << "\n";
    return 2;
  }
  Zelmor::Engine::AssetDatabase db;
  const auto result = db.LoadAssetFolder(p_folder);
  if (!result.ok) {
    p_err << "content_report: the content does not load:\n" << result.ErrorText() << "\n";
    return 2;
  }
  Report report(db, p_out);
  // Stops here with 2, like a failed load, because the sections below read through all three
  // registries.
  if (!report.Complete()) {
    p_err << "content_report: the content lacks the element, condition or target registry\n";
    return 2;
  }
  p_out << "content " << p_folder.string() << "\n";
  report.Decks();
  report.Powers();
  report.Costs();
  // The 0 or 1 from the coverage list becomes the result of the whole run, which main passes on as
  // the exit code.
  return report.Coverage();
}

}  // namespace Tarvo
