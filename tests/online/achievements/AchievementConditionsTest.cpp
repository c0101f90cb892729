// Every condition kind with every selector against one small match state, the missing references, and
// the comparison rule.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model/RulesFixture.h"
#include "online/achievements/Achievement.h"
#include "online/achievements/AchievementConditions.h"

namespace Tarvo {
namespace {

using Testing::RulesWorld;
using Zelmor::IntVariable;
using Action = TarvoNetworkActionsManager::TarvoGameAction;

// The state the conditions read once a match is over: side a is the local player.
struct ConditionWorld : RulesWorld {
  // These initialisers run before the constructor body, and so before InitPlayers.
  CardElement* blue1 = MakeCard("blue1", &blue);
  CardElement* blue2 = MakeCard("blue2", &blue);
  CardElement* grey1 = MakeCard("grey1", &grey);
  // Null until the constructor makes it, once the players are set up.
  CardElement* guild = nullptr;
  ObelonElement* obelonA = MakeObelon("obelonA");
  ObelonElement* obelonB = MakeObelon("obelonB");
  ProgressElement* law = MakeProgress("law");
  // Never given to a player, so it serves as the token that a lacks.
  ProgressElement* economyToken = MakeProgress("economy");
  // Stays empty, for the black list case that needs a container without cards.
  CardsContainer emptyCards;
  // The match is played in quick; local is never the current mode.
  GameModeSO quick, local;
  SyncGameModeSO currentMode;
  VictoryType civil, military;
  GameOverSO outcome;
  IntVariable actionCounter;
  TarvoNetworkIDsManager ids;
  GameHistorySO history;
  Zelmor::Event goldLost;
  MilitaryGoldBlock gold1, gold2, gold3;
  SyncSymbolSO lastSymbol;
  IntVariable statistic, reference;

  ConditionWorld() {
    InitPlayers();
    // a holds blue1, blue2, grey1 and the guild, whose points count a's blue cards (2 each).
    guild = MakeCard("guild", &purple, {}, 0, {MakePower(&get, &self, &vp, 2, &countOf, &self, &blue)});
    for (CardElement* card : {blue1, blue2, grey1, guild}) a.cards.Add(card, true);
    a.progress.Add(law, true);
    // The wheel is added twice on purpose: three symbols but two distinct ones, so a condition
    // that counted all of them would fail the "two distinct" case.
    a.symbols.Add(&wheel, true);
    a.symbols.Add(&wheel, true);
    a.symbols.Add(&compass, true);
    a.obelons.Add(obelonA, true);
    a.obelons.Add(obelonB, true);
    // A monument counts as built once it has a card. obelonB is held too but gets none, which
    // separates "held" from "built".
    obelonA->Cards()->Add(grey1, true);  // built
    currentMode.Value(&quick);
    outcome.VictoryType = &civil;
    outcome.Winner = &a.player;
    // Only grey1 and the two monuments have ids. A monument made inside a case has none, and a
    // condition that asks for it is false.
    ids.NetworkCards().emplace_back(5, grey1);
    ids.NetworkObelons().emplace_back(7, obelonA);
    ids.NetworkObelons().emplace_back(8, obelonB);
    history.m_idManager = &ids;
    history.m_actionCounter = &actionCounter;
    history.ResetGameHistory();
    // The last move: a built obelonA with grey1.
    actionCounter.Value(3);
    // Filed under order 3, the counter's value at this point, because the last action is looked up
    // under the counter's current order.
    history.AddBuildObelon(true, grey1, obelonA, 3);
    // Two gold blocks left unfired, one fired, and one block of another event.
    for (MilitaryGoldBlock* block : {&gold1, &gold2, &gold3}) block->m_event = &goldLost;
    // Once launched, gold3 no longer counts, so the Military cases expect 2 from the three gold
    // blocks.
    gold3.SetEventLaunch(true);
    track.m_blocks.push_back(&gold1);
    track.m_blocks.push_back(&gold2);
    track.m_blocks.push_back(&gold3);
    lastSymbol.Value(&compass);
    // Equal to the reference below, so the cases test the edge between strict and non-strict
    // comparison: 4 < 4 fails and 4 <= 4 holds.
    statistic.Value(4);
    reference.Value(4);
  }
};

// One row of the table: how to build a condition, and the result expected from it in an untouched
// ConditionWorld.
struct Case {
  std::string name;
  // A factory instead of a finished condition, because the condition points into the world it is
  // built from. That world must outlive it.
  std::function<std::unique_ptr<AchievementConditionSO>(ConditionWorld&)> make;
  bool expected;
};

// T has to be named by the caller, since it cannot be deduced from a lambda, and must derive from
// AchievementConditionSO for the returned pointer to convert. The caller owns the result.
template <class T>
std::unique_ptr<AchievementConditionSO> Make(const std::function<void(T&)>& p_set) {
  auto condition = std::make_unique<T>();
  // Runs before Make returns, so the setters passed in may capture their surroundings by
  // reference.
  p_set(*condition);
  return condition;
}

// Builds one entry, read as "the number of p_color cards in p_cards, p_if, p_value". With a's
// cards, blue, EqualTo and 2 it holds, as a has blue1 and blue2. A null container makes the
// condition false, even for "less than 9", which a count of 0 would meet.
AC_CardsSO::CountColorCondition Count(CardsContainer* p_cards, CardColor* p_color, IfCondition p_if, int p_value) {
  AC_CardsSO::CountColorCondition entry;
  entry.m_cards = p_cards;
  entry.m_color = p_color;
  entry.m_condition = p_if;
  entry.m_countValue = p_value;
  return entry;
}

// Each helper below returns a factory that runs after this function has ended. The factories
// therefore capture by value, and only the setters inside them, which Make calls at once, capture
// by reference. Selectors that come in as an int are cast, so that the table can also pass values
// the condition has no branch for; such a selector gives false even where the other fields would
// satisfy a known one.
std::vector<Case> Cases() {
  using W = ConditionWorld;
  using CC = AC_CardsSO::CardsCondition;
  using I = IfCondition;
  // Base of the three card helpers: it supplies the element manager and leaves the rest to p_set.
  auto cards = [](std::function<void(W&, AC_CardsSO&)> p_set) {
    return [p_set](W& p_w) {
      return Make<AC_CardsSO>([&](AC_CardsSO& p_c) {
        p_c.m_elementManager = &p_w.elements;
        p_set(p_w, p_c);
      });
    };
  };
  // The entries must all hold: two blue cards followed by "more than 0 red" is false. No entries
  // at all is false as well.
  auto colors = [&](const std::vector<std::function<AC_CardsSO::CountColorCondition(W&)>>& p_entries) {
    // The entries are functions too, because their containers and colours exist only once the case
    // has its world.
    return cards([p_entries](W& p_w, AC_CardsSO& p_c) {
      p_c.m_cardsCondition = CC::ColorsCount;
      for (const auto& entry : p_entries) p_c.m_cardsCountColorCondition.push_back(entry(p_w));
    });
  };
  // With p_empty the condition looks at a container without cards. Some results are easy to get
  // wrong: a black list is false on an empty container although none of its cards is held, a white
  // list that names blue1 twice is false although blue1 is held, and an empty list is false.
  auto match = [&](ListMode p_mode, const std::function<std::vector<CardElement*>(W&)>& p_list, bool p_empty = false) {
    // The copy capture stores the function itself, not the reference parameter, which will be gone
    // when the factory runs.
    return cards([=](W& p_w, AC_CardsSO& p_c) {
      p_c.m_cardsCondition = CC::CardsMatch;
      p_c.m_listMode = p_mode;
      // The list may create cards in the world as it is built; nobody holds those, so they stand
      // for missing cards.
      p_c.m_cards = p_list(p_w);
      p_c.m_carsdContainer = p_empty ? &p_w.emptyCards : &p_w.a.cards;
    });
  };
  // Asks for the guild's points as held in one player's container. With p_onOpponent it is b's,
  // which lacks the guild: the condition is then false even for "equal to 0", so a missing card is
  // not a card worth 0.
  auto points = [&](I p_if, int p_points, bool p_onOpponent = false) {
    return cards([=](W& p_w, AC_CardsSO& p_c) {
      p_c.m_cardsCondition = CC::CardPoints;
      p_c.m_playerCardsContainer = p_onOpponent ? &p_w.b.cards : &p_w.a.cards;
      p_c.m_card = p_w.guild;
      p_c.m_ifCondition = p_if;
      p_c.m_points = p_points;
    });
  };
  // An empty list is false in both modes; in particular an empty black list does not let every
  // mode through. Without the mode variable the result is false too, even for a black list.
  auto mode = [](ListMode p_mode, std::function<std::vector<GameModeSO*>(W&)> p_modes, bool p_withVariable = true) {
    return [=](W& p_w) {
      return Make<AC_GameModeSO>([&](AC_GameModeSO& p_c) {
        p_c.m_currentGameMode = p_withVariable ? &p_w.currentMode : nullptr;
        p_c.m_listMode = p_mode;
        p_c.m_gameModes = p_modes(p_w);
      });
    };
  };
  // The left side is statistic, which is 4. Constant mode compares it with p_constant and IntVar
  // mode with the reference variable. A compare mode of 2 uses 0 as the right side: 4 > 0 holds
  // although the constant is 99.
  auto compare = [](CompareMode p_mode, I p_if, int p_constant, bool p_withReference = true) {
    return [=](W& p_w) {
      return Make<AC_IntVariableCompareSO>([&](AC_IntVariableCompareSO& p_c) {
        p_c.m_compareMode = p_mode;
        p_c.m_intVariableToCheck = &p_w.statistic;
        p_c.m_condition = p_if;
        // Also set in IntVar mode, where the cases pass 99. A condition that is false without its
        // reference shows that the constant is no fallback, since 4 <= 99 would hold.
        p_c.m_constantValue = p_constant;
        p_c.m_intVariableReference = p_withReference ? &p_w.reference : nullptr;
      });
    };
  };
  // A null monument accepts any monument. A given one must have an id in the table and be that of
  // the recorded move, so without the table the answer is false even for obelonA, while the move
  // itself is unchanged.
  auto last = [](Action p_action, std::function<ObelonElement*(W&)> p_obelon, bool p_withIds = true) {
    return [=](W& p_w) {
      return Make<AC_LastActionSO>([&](AC_LastActionSO& p_c) {
        p_c.m_gameHistory = &p_w.history;
        p_c.m_elementIDs = p_withIds ? &p_w.ids : nullptr;
        p_c.m_gameAction = p_action;
        p_c.m_obelon = p_obelon(p_w);
      });
    };
  };
  // Compares the number of gold blocks not yet launched with p_count: 2 equals 2, and 2 < 2 is
  // false.
  auto military = [](int p_selector, I p_if, int p_count) {
    return [=](W& p_w) {
      return Make<AC_MilitarySO>([&](AC_MilitarySO& p_c) {
        p_c.m_trackCondition = static_cast<AC_MilitarySO::MilitaryTrackCondition>(p_selector);
        p_c.m_militaryTrack = &p_w.track;
        // Blocks are picked by their event, so this has to be the same object that the constructor
        // gave to the gold blocks.
        p_c.m_breakGoldEvent = &p_w.goldLost;
        p_c.m_ifCondition = p_if;
        p_c.m_countValue = p_count;
      });
    };
  };
  // Selector 0 asks whether the token is held and selector 1 compares the number of tokens. The
  // defaults would make a comparison false, as 1 < 0 fails, so the true result for law shows that
  // selector 0 ignores them. With selector 0 a null token is false.
  auto progress = [](int p_selector, std::function<ProgressElement*(W&)> p_token, I p_if = I::LessThan, int p_n = 0) {
    return [=](W& p_w) {
      return Make<AC_ProgressSO>([&](AC_ProgressSO& p_c) {
        p_c.m_progressContainer = &p_w.a.progress;
        p_c.m_progressCondition = static_cast<AC_ProgressSO::ProgressCondition>(p_selector);
        p_c.m_progress = p_token(p_w);
        p_c.m_logicCondition = p_if;
        p_c.m_countValue = p_n;
      });
    };
  };
  // Selector 0 compares the last earned symbol with p_symbol, and selector 1 compares the number
  // of distinct symbols held with p_n. Each reads its own source, and p_withSources takes both
  // away, so one flag serves the missing-source case of either.
  auto symbols = [](int p_selector, std::function<ScientificSymbol*(W&)> p_symbol, I p_if = I::LessThan, int p_n = 0,
                    bool p_withSources = true) {
    return [=](W& p_w) {
      return Make<AC_SymbolsSO>([&](AC_SymbolsSO& p_c) {
        p_c.m_symbolCondition = static_cast<AC_SymbolsSO::SymbolCondition>(p_selector);
        p_c.m_varSymbol = p_withSources ? &p_w.lastSymbol : nullptr;
        p_c.m_symbols = p_withSources ? &p_w.a.symbols : nullptr;
        p_c.m_symbol = p_symbol(p_w);
        p_c.m_condition = p_if;
        p_c.m_value = p_n;
      });
    };
  };
  // Selector 0 checks the winner and selector 1 looks for the victory type in the list. The cases
  // leave the unused side null or empty, so neither selector may depend on the other's field. No
  // player given after a win is false: it does not mean "anyone".
  auto victory = [](int p_selector, std::function<PlayerSO*(W&)> p_player,
                    std::function<std::vector<VictoryType*>(W&)> p_types, bool p_withOutcome = true) {
    return [=](W& p_w) {
      return Make<AC_VictorySO>([&](AC_VictorySO& p_c) {
        p_c.m_gameOverSO = p_withOutcome ? &p_w.outcome : nullptr;
        p_c.m_victoryCondition = static_cast<AC_VictorySO::VictoryCondition>(p_selector);
        p_c.m_victoriousPlayer = p_player(p_w);
        p_c.m_victoryType = p_types(p_w);
      });
    };
  };
  // Selector 0 needs the monument to be in a's container and to be built. obelonB fails the second
  // part, and a monument made inside the case fails the first.
  auto obelon = [](int p_selector, std::function<ObelonElement*(W&)> p_obelon, bool p_withContainer = true) {
    return [=](W& p_w) {
      return Make<AC_ObelonSO>([&](AC_ObelonSO& p_c) {
        p_c.m_obelonCondition = static_cast<AC_ObelonSO::ObelonCondition>(p_selector);
        p_c.m_obelons = p_withContainer ? &p_w.a.obelons : nullptr;
        p_c.m_obelon = p_obelon(p_w);
      });
    };
  };
  auto none = [](W&) -> CardElement* { return nullptr; };
  (void)none;

  // clang-format off
  return {
    {"ColorsCount: two blue, one grey", colors({[](W& w) { return Count(&w.a.cards, &w.blue, I::EqualTo, 2); },
                                               [](W& w) { return Count(&w.a.cards, &w.grey, I::MoreThanOrEqualTo, 1); }}), true},
    {"ColorsCount: the second entry fails", colors({[](W& w) { return Count(&w.a.cards, &w.blue, I::EqualTo, 2); },
                                                    [](W& w) { return Count(&w.a.cards, &w.red, I::MoreThan, 0); }}), false},
    {"ColorsCount: no entry", colors({}), false},
    {"ColorsCount: an entry without container", colors({[](W& w) { return Count(nullptr, &w.blue, I::LessThan, 9); }}), false},
    {"CardsMatch: white list all held", match(ListMode::WhiteList, [](W& w) { return std::vector<CardElement*>{w.blue1, w.grey1}; }), true},
    {"CardsMatch: white list one missing", match(ListMode::WhiteList, [](W& w) { return std::vector<CardElement*>{w.blue1, w.MakeCard("x", &w.red)}; }), false},
    {"CardsMatch: white list naming a card twice", match(ListMode::WhiteList, [](W& w) { return std::vector<CardElement*>{w.blue1, w.blue1}; }), false},
    {"CardsMatch: black list none held", match(ListMode::BlackList, [](W& w) { return std::vector<CardElement*>{w.MakeCard("x", &w.red)}; }), true},
    {"CardsMatch: black list one held", match(ListMode::BlackList, [](W& w) { return std::vector<CardElement*>{w.blue2}; }), false},
    {"CardsMatch: black list, empty container", match(ListMode::BlackList, [](W& w) { return std::vector<CardElement*>{w.blue2}; }, true), false},
    {"CardsMatch: empty list", match(ListMode::WhiteList, [](W&) { return std::vector<CardElement*>{}; }), false},
    {"CardsMatch: list mode 2", match(static_cast<ListMode>(2), [](W& w) { return std::vector<CardElement*>{w.blue1}; }), false},
    {"CardPoints: the guild gives 4", points(I::EqualTo, 4), true},
    {"CardPoints: 4 is not more than 4", points(I::MoreThan, 4), false},
    {"CardPoints: a container without the card", points(I::EqualTo, 0, true), false},
    {"CardPoints: no card", cards([](W& w, AC_CardsSO& c) { c.m_cardsCondition = CC::CardPoints; c.m_playerCardsContainer = &w.a.cards; }), false},
    {"AC_CardsSO selector 3", cards([](W& w, AC_CardsSO& c) { c.m_cardsCondition = static_cast<CC>(3); c.m_cardsCountColorCondition.push_back(Count(&w.a.cards, &w.blue, I::EqualTo, 2)); }), false},
    {"GameMode: white list with the mode", mode(ListMode::WhiteList, [](W& w) { return std::vector<GameModeSO*>{&w.local, &w.quick}; }), true},
    {"GameMode: white list without it", mode(ListMode::WhiteList, [](W& w) { return std::vector<GameModeSO*>{&w.local}; }), false},
    {"GameMode: black list without it", mode(ListMode::BlackList, [](W& w) { return std::vector<GameModeSO*>{&w.local}; }), true},
    {"GameMode: black list with it", mode(ListMode::BlackList, [](W& w) { return std::vector<GameModeSO*>{&w.quick}; }), false},
    {"GameMode: empty white list", mode(ListMode::WhiteList, [](W&) { return std::vector<GameModeSO*>{}; }), false},
    {"GameMode: empty black list", mode(ListMode::BlackList, [](W&) { return std::vector<GameModeSO*>{}; }), false},
    {"GameMode: no mode variable", mode(ListMode::BlackList, [](W& w) { return std::vector<GameModeSO*>{&w.local}; }, false), false},
    {"GameMode: list mode 2", mode(static_cast<ListMode>(2), [](W& w) { return std::vector<GameModeSO*>{&w.quick}; }), false},
    {"IntVariable: constant 4 == 4", compare(CompareMode::Constant, I::EqualTo, 4), true},
    {"IntVariable: constant 4 < 4", compare(CompareMode::Constant, I::LessThan, 4), false},
    {"IntVariable: reference 4 <= 4", compare(CompareMode::IntVar, I::LessThanOrEqualTo, 99), true},
    {"IntVariable: reference missing", compare(CompareMode::IntVar, I::LessThanOrEqualTo, 99, false), false},
    {"IntVariable: compare mode 2 compares with 0", compare(static_cast<CompareMode>(2), I::MoreThan, 99), true},
    {"IntVariable: operator 5", compare(CompareMode::Constant, static_cast<I>(5), 4), false},
    {"IntVariable: operator -1", compare(CompareMode::Constant, static_cast<I>(-1), 4), false},
    {"LastAction: BuildObelon of obelonA", last(Action::BuildObelon, [](W& w) { return w.obelonA; }), true},
    {"LastAction: BuildObelon, any monument", last(Action::BuildObelon, [](W&) -> ObelonElement* { return nullptr; }), true},
    {"LastAction: BuildObelon of another monument", last(Action::BuildObelon, [](W& w) { return w.obelonB; }), false},
    {"LastAction: a monument without id table", last(Action::BuildObelon, [](W& w) { return w.obelonA; }, false), false},
    {"LastAction: a monument without id", last(Action::BuildObelon, [](W& w) { return w.MakeObelon("x"); }), false},
    {"LastAction: another action", last(Action::SellCard, [](W&) -> ObelonElement* { return nullptr; }), false},
    {"Military: two gold blocks left", military(0, I::EqualTo, 2), true},
    {"Military: not fewer than 2", military(0, I::LessThan, 2), false},
    {"Military: selector 1", military(1, I::EqualTo, 2), false},
    {"Progress: holds law", progress(0, [](W& w) { return w.law; }), true},
    {"Progress: lacks economy", progress(0, [](W& w) { return w.economyToken; }), false},
    {"Progress: no token", progress(0, [](W&) -> ProgressElement* { return nullptr; }), false},
    {"Progress: one token", progress(1, [](W&) -> ProgressElement* { return nullptr; }, I::EqualTo, 1), true},
    {"Progress: more than one", progress(1, [](W&) -> ProgressElement* { return nullptr; }, I::MoreThan, 1), false},
    {"Progress: selector 2", progress(2, [](W& w) { return w.law; }, I::EqualTo, 1), false},
    {"Symbols: last earned is compass", symbols(0, [](W& w) { return &w.compass; }), true},
    {"Symbols: last earned is not wheel", symbols(0, [](W& w) { return &w.wheel; }), false},
    {"Symbols: no variable", symbols(0, [](W& w) { return &w.compass; }, I::LessThan, 0, false), false},
    {"Symbols: two distinct", symbols(1, [](W&) -> ScientificSymbol* { return nullptr; }, I::EqualTo, 2), true},
    {"Symbols: not three distinct", symbols(1, [](W&) -> ScientificSymbol* { return nullptr; }, I::MoreThanOrEqualTo, 3), false},
    {"Symbols: no container", symbols(1, [](W&) -> ScientificSymbol* { return nullptr; }, I::EqualTo, 2, false), false},
    {"Symbols: selector 2", symbols(2, [](W& w) { return &w.compass; }), false},
    {"Victory: a won", victory(0, [](W& w) { return &w.a.player; }, [](W&) { return std::vector<VictoryType*>{}; }), true},
    {"Victory: b did not win", victory(0, [](W& w) { return &w.b.player; }, [](W&) { return std::vector<VictoryType*>{}; }), false},
    {"Victory: no player after a win", victory(0, [](W&) -> PlayerSO* { return nullptr; }, [](W&) { return std::vector<VictoryType*>{}; }), false},
    {"Victory: no outcome", victory(0, [](W& w) { return &w.a.player; }, [](W&) { return std::vector<VictoryType*>{}; }, false), false},
    {"Victory: civil listed", victory(1, [](W&) -> PlayerSO* { return nullptr; }, [](W& w) { return std::vector<VictoryType*>{&w.military, &w.civil}; }), true},
    {"Victory: civil not listed", victory(1, [](W&) -> PlayerSO* { return nullptr; }, [](W& w) { return std::vector<VictoryType*>{&w.military}; }), false},
    {"Victory: selector 2", victory(2, [](W& w) { return &w.a.player; }, [](W& w) { return std::vector<VictoryType*>{&w.civil}; }), false},
    {"Obelon: obelonA built", obelon(0, [](W& w) { return w.obelonA; }), true},
    {"Obelon: obelonB not built", obelon(0, [](W& w) { return w.obelonB; }), false},
    {"Obelon: not held", obelon(0, [](W& w) { return w.MakeObelon("x"); }), false},
    {"Obelon: no container", obelon(0, [](W& w) { return w.obelonA; }, false), false},
    {"Obelon: selector 1", obelon(1, [](W& w) { return w.obelonA; }), false},
    {"the base condition", [](W&) { return std::make_unique<AchievementConditionSO>(); }, false},
  };
  // clang-format on
}

TEST(AchievementConditionsTest, EveryKindAndSelector) {
  for (const Case& test : Cases()) {
    // A fresh world for each case, since some factories add elements to it. It is declared before
    // the condition so that it is destroyed after it.
    ConditionWorld world;
    const auto condition = test.make(world);
    EXPECT_EQ(condition->IsConditionMet(), test.expected) << test.name;
  }
}

// The order of the arguments is the point: LessThan with 1 and 2 holds, with 2 and 1 it does not.
// An operator outside the enumeration is false whether the measured value is lower, equal or
// higher, so it never falls through to one of the comparisons.
TEST(AchievementConditionsTest, TheComparisonRuleReadsMeasuredFirst) {
  using I = IfCondition;
  // clang-format off
  const struct { I op; int measured, configured; bool holds; } rows[] = {
    {I::LessThan, 1, 2, true}, {I::LessThan, 2, 1, false}, {I::LessThan, 2, 2, false},
    {I::LessThanOrEqualTo, 2, 2, true}, {I::LessThanOrEqualTo, 3, 2, false},
    {I::EqualTo, 2, 2, true}, {I::EqualTo, 1, 2, false},
    {I::MoreThan, 3, 2, true}, {I::MoreThan, 2, 2, false}, {I::MoreThan, 1, 2, false},
    {I::MoreThanOrEqualTo, 2, 2, true}, {I::MoreThanOrEqualTo, 1, 2, false},
    {static_cast<I>(5), 2, 2, false}, {static_cast<I>(5), 1, 2, false}, {static_cast<I>(5), 3, 2, false},
  };
  // clang-format on
  for (const auto& row : rows)
    EXPECT_EQ(AC_Utility::IsValidCondition(row.op, row.measured, row.configured), row.holds)
        << static_cast<int>(row.op) << " " << row.measured << " " << row.configured;
}

TEST(AchievementConditionsTest, WinnerMatchWithoutAPlayerHoldsAfterATieOnly) {
  ConditionWorld world;
  // Selector and player keep their defaults. The test relies on these meaning the winner check
  // with no player set.
  AC_VictorySO condition;
  condition.m_gameOverSO = &world.outcome;
  EXPECT_FALSE(condition.IsConditionMet());  // a won
  // A tie is an outcome without a winner, which then matches the condition's missing player.
  world.outcome.Winner = nullptr;
  EXPECT_TRUE(condition.IsConditionMet());  // a tie
}

TEST(AchievementConditionsTest, LastBuildObelonIsFalseWhenTheOpponentBuiltIt) {
  ConditionWorld world;
  AC_LastActionSO condition;
  condition.m_gameHistory = &world.history;
  condition.m_elementIDs = &world.ids;
  condition.m_gameAction = Action::BuildObelon;
  condition.m_obelon = world.obelonA;
  // Called directly as well, so that a failure tells the action's own check from the dispatch in
  // IsConditionMet.
  EXPECT_TRUE(condition.BuildObelonAction());
  EXPECT_TRUE(condition.IsConditionMet());
  // The counter moves on together with the new record; left at 3, the lookup would still use the
  // earlier move.
  world.actionCounter.Value(4);
  // The card and the monument are those of the first move. Only the first argument differs, so it
  // alone turns the result to false.
  world.history.AddBuildObelon(false, world.grey1, world.obelonA, 4);
  EXPECT_FALSE(condition.IsConditionMet());
  world.actionCounter.Value(5);  // nothing recorded under the current order
  EXPECT_FALSE(condition.IsConditionMet());
}

TEST(AchievementConditionsTest, AnAchievementIsValidatedOnlyWhenAllItsConditionsHold) {
  // Both read the same value of 1: "equal to 1" holds and "more than 1" does not.
  AC_IntVariableCompareSO holds, fails;
  IntVariable value;
  value.Value(1);
  holds.m_intVariableToCheck = fails.m_intVariableToCheck = &value;
  holds.m_condition = IfCondition::EqualTo;
  holds.m_constantValue = 1;
  fails.m_condition = IfCondition::MoreThan;
  fails.m_constantValue = 1;
  // Declared after the conditions because it only points at them.
  Achievement achievement;
  // An empty list counts as not validated, although "all conditions hold" would be true of it in
  // plain logic. An achievement set up without conditions is thus never granted by accident.
  EXPECT_FALSE(achievement.IsValidated());  // no conditions
  achievement.m_achievementConditions = {&holds};
  EXPECT_TRUE(achievement.IsValidated());
  achievement.m_achievementConditions = {&holds, &fails};
  // One failing condition is enough, even after one that holds.
  EXPECT_FALSE(achievement.IsValidated());
}

}  // namespace
}  // namespace Tarvo
