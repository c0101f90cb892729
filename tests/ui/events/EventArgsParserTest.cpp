/*
 * Runs the EventArgsParser readers over hand-built argument arrays and compares both the returned
 * flag and the values they wrote. Rows() builds a table in which each group pairs one wrapper
 * lambda, which calls a reader and turns its out values into text, with one or more argument
 * builders. The first test owns one Fixture, walks the table, builds the arguments from that
 * fixture's addresses and compares the text. The second test calls strict and channel readers side
 * by side on the same variables, so the order of its calls matters.
 */
#include "ui/events/EventArgsParser.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/events/Args.h"
#include "platform/engine/Object.h"

namespace {

using Tarvo::EventArgsParser;
using Zelmor::Arg;
using Zelmor::Args;

// Stand-ins for the model classes: the readers test the classes their out values name.
struct Player : Zelmor::Engine::Object {};
struct Card : Zelmor::Engine::Object {};
struct Obelon : Zelmor::Engine::Object {};
struct Progress : Zelmor::Engine::Object {};
struct Symbol : Zelmor::Engine::Object {};
struct ChainLink : Zelmor::Engine::Object {};
struct Slot : Zelmor::Engine::Object {};
struct CardsContainer : Zelmor::Engine::Object {};
// Derives from CardsContainer so that a row can show that a reader accepts a subclass of the class
// its out value names.
struct PlayerCardsContainer : CardsContainer {};
struct ObelonsContainer : Zelmor::Engine::Object {};
struct ProgressContainer : Zelmor::Engine::Object {};
struct SymbolsContainer : Zelmor::Engine::Object {};

// Not an Object: it travels inside an argument by value, and its zero defaults are what a reader
// leaves when it finds no purchase.
struct Purchase {
  int32_t m_goldCost = 0;
  int32_t m_ressourceCost = 0;
};

// The value is neither 0 nor -1, so a test can tell a converted enumeration (4) from a refused one
// (0) and from an untouched variable (-1).
enum class Kind : int32_t { A = 4 };

// A destroyed object reads as absent.
struct Destroyed : Player {
  // The mark is set on an object whose memory stays valid and whose class still derives from
  // Player, so a refusal comes from the mark and not from the class.
  Destroyed() { Zelmor::Engine::ObjectAccess::MarkDestroyed(*this); }
};

// Built item by item: brace lists of items trip a false maybe-uninitialized warning of g++ 12.
template <class... T>
Args MakeArgs(T&&... p_items) {
  Args args;
  args.reserve(sizeof...(T));
  (args.emplace_back(std::forward<T>(p_items)), ...);
  return args;
}

// One live object per class, plus a second player and a destroyed one. Results are compared by
// address, so the fixture must stay in place and outlive the argument arrays that point into it.
struct Fixture {
  Player player;
  Player other;
  Card card;
  Obelon obelon;
  Progress progress;
  Symbol symbol;
  ChainLink link;
  Slot slot;
  CardsContainer cards;
  PlayerCardsContainer playerCards;
  ObelonsContainer obelons;
  ProgressContainer progressContainer;
  SymbolsContainer symbols;
  Destroyed destroyed;
};

// One reader call per row: the expected flag and a check of the out values.
struct Row {
  std::string name;
  std::function<bool(Fixture&, const Args&, std::string&)> read;  // returns the flag, writes the outs
  // A function and not a ready array, because no fixture exists yet when Rows() builds the table.
  std::function<Args(Fixture&)> args;
  bool expected;
  std::string outs;
};

// The destroyed player has no entry, so a reader that let it through would give "?" and not
// "null". The parameter is a void pointer, so a base pointer to playerCards matches only while the
// base and the derived object share one address, as they do with this single inheritance.
std::string Name(const void* p_ptr, const Fixture& f) {
  if (p_ptr == nullptr) return "null";
  if (p_ptr == &f.player) return "player";
  if (p_ptr == &f.other) return "other";
  if (p_ptr == &f.card) return "card";
  if (p_ptr == &f.obelon) return "obelon";
  if (p_ptr == &f.progress) return "progress";
  if (p_ptr == &f.symbol) return "symbol";
  if (p_ptr == &f.link) return "link";
  if (p_ptr == &f.slot) return "slot";
  if (p_ptr == &f.cards) return "cards";
  if (p_ptr == &f.playerCards) return "playerCards";
  if (p_ptr == &f.obelons) return "obelons";
  if (p_ptr == &f.progressContainer) return "progressContainer";
  if (p_ptr == &f.symbols) return "symbols";
  return "?";
}

// Pointers in the wrappers start as null, so "null" in a row does not show whether the reader
// wrote it; integers start at -1 and the purchase at 99, so a 0 there proves a write. The lambdas
// capture nothing and get what they need as parameters, so the rows stay valid after this function
// returns.
std::vector<Row> Rows() {
  std::vector<Row> rows;
  auto playerArg = [](Fixture& f, const Args& a, std::string& o) {
    Player* p = nullptr;
    bool ok = EventArgsParser::ParsePlayerArg(p, a);
    o = Name(p, f);
    return ok;
  };
  rows.push_back({"player", playerArg, [](Fixture& f) { return MakeArgs(&f.player); }, true, "player"});
  rows.push_back(
      {"player: two items", playerArg, [](Fixture& f) { return MakeArgs(&f.player, &f.card); }, false, "null"});
  rows.push_back({"player: empty array", playerArg, [](Fixture&) { return MakeArgs(); }, false, "null"});
  rows.push_back({"player: wrong class", playerArg, [](Fixture& f) { return MakeArgs(&f.card); }, false, "null"});
  rows.push_back({"player: null item", playerArg, [](Fixture&) { return MakeArgs(nullptr); }, false, "null"});
  rows.push_back({"player: destroyed", playerArg, [](Fixture& f) { return MakeArgs(&f.destroyed); }, false, "null"});
  rows.push_back({"player: an int", playerArg, [](Fixture&) { return MakeArgs(3); }, false, "null"});

  // The out values come as player, card, container, the reverse of the array order container,
  // card, player.
  auto containerCardPlayer = [](Fixture& f, const Args& a, std::string& o) {
    Player* p = nullptr;
    Card* c = nullptr;
    CardsContainer* k = nullptr;
    bool ok = EventArgsParser::ParseCardsContainerCardAndPlayerArgs(p, c, k, a);
    o = Name(p, f) + "," + Name(c, f) + "," + Name(k, f);
    return ok;
  };
  rows.push_back({"container card player", containerCardPlayer,
                  [](Fixture& f) { return MakeArgs(&f.cards, &f.card, &f.player); }, true, "player,card,cards"});
  // The class test accepts a subclass, and the out pointer is the passed object itself: the text
  // says playerCards, not cards.
  rows.push_back({"container card player: derived container", containerCardPlayer,
                  [](Fixture& f) { return MakeArgs(&f.playerCards, &f.card, &f.player); }, true,
                  "player,card,playerCards"});
  // The count must be exactly three; on a wrong count no item is reported, though the first three
  // are valid.
  rows.push_back({"container card player: four items", containerCardPlayer,
                  [](Fixture& f) { return MakeArgs(&f.cards, &f.card, &f.player, 1); }, false, "null,null,null"});
  // With the right count each item is judged on its own: the missing player gives false, but card
  // and container are still written. A caller must therefore look at the flag before it uses the
  // out values.
  rows.push_back({"container card player: no owner", containerCardPlayer,
                  [](Fixture& f) { return MakeArgs(&f.cards, &f.card, nullptr); }, false, "null,card,cards"});
  // Position decides, not class: the reader does not search the array. Only the card sits where it
  // is expected, so only the card survives.
  rows.push_back({"container card player: order swapped", containerCardPlayer,
                  [](Fixture& f) { return MakeArgs(&f.player, &f.card, &f.cards); }, false, "null,card,null"});

  // Here the count is a minimum of two, unlike the exact count of the three-item reader above, so
  // one reader serves both the two-item and the three-item container layouts.
  auto containerCard = [](Fixture& f, const Args& a, std::string& o) {
    Card* c = nullptr;
    CardsContainer* k = nullptr;
    bool ok = EventArgsParser::ParseCardsContainerAndCardArgs(c, k, a);
    o = Name(c, f) + "," + Name(k, f);
    return ok;
  };
  rows.push_back(
      {"container card", containerCard, [](Fixture& f) { return MakeArgs(&f.cards, &f.card); }, true, "card,cards"});
  rows.push_back({"container card: third item ignored", containerCard,
                  [](Fixture& f) { return MakeArgs(&f.cards, &f.card, &f.player); }, true, "card,cards"});
  rows.push_back(
      {"container card: one item", containerCard, [](Fixture& f) { return MakeArgs(&f.cards); }, false, "null,null"});

  auto obelonContainer = [](Fixture& f, const Args& a, std::string& o) {
    ObelonsContainer* k = nullptr;
    Obelon* m = nullptr;
    bool ok = EventArgsParser::ParseObeloncontainerAndObelonArgs(k, m, a);
    o = Name(k, f) + "," + Name(m, f);
    return ok;
  };
  rows.push_back({"obelon container: third item ignored", obelonContainer,
                  [](Fixture& f) { return MakeArgs(&f.obelons, &f.obelon, &f.player); }, true, "obelons,obelon"});
  rows.push_back({"obelon container: missing container", obelonContainer,
                  [](Fixture& f) { return MakeArgs(nullptr, &f.obelon); }, false, "null,obelon"});

  // The out order is container, obelon, player, although the reader's name puts the player before
  // the obelon.
  auto obelonContainerPlayer = [](Fixture& f, const Args& a, std::string& o) {
    ObelonsContainer* k = nullptr;
    Obelon* m = nullptr;
    Player* p = nullptr;
    bool ok = EventArgsParser::ParseObeloncontainerPlayerAndObelonArgs(k, m, p, a);
    o = Name(k, f) + "," + Name(m, f) + "," + Name(p, f);
    return ok;
  };
  rows.push_back({"obelon container player", obelonContainerPlayer,
                  [](Fixture& f) { return MakeArgs(&f.obelons, &f.obelon, &f.player); }, true,
                  "obelons,obelon,player"});
  rows.push_back({"obelon container player: two items", obelonContainerPlayer,
                  [](Fixture& f) { return MakeArgs(&f.obelons, &f.obelon); }, false, "null,null,null"});

  // Player and symbol are swapped between the two sides: items come as container, symbol, player,
  // out values as container, player, symbol.
  auto symbolArgs = [](Fixture& f, const Args& a, std::string& o) {
    SymbolsContainer* k = nullptr;
    Player* p = nullptr;
    Symbol* s = nullptr;
    bool ok = EventArgsParser::ParseContainerPlayerAndScientificSArgs(k, p, s, a);
    o = Name(k, f) + "," + Name(p, f) + "," + Name(s, f);
    return ok;
  };
  rows.push_back({"symbol", symbolArgs, [](Fixture& f) { return MakeArgs(&f.symbols, &f.symbol, &f.player); }, true,
                  "symbols,player,symbol"});
  // The container is optional in this reader: null at position 0 gives a null out value but still
  // true, so a caller has to check the container itself.
  rows.push_back({"symbol: container may be absent", symbolArgs,
                  [](Fixture& f) { return MakeArgs(nullptr, &f.symbol, &f.player); }, true, "null,player,symbol"});
  rows.push_back({"symbol: no player", symbolArgs, [](Fixture& f) { return MakeArgs(&f.symbols, &f.symbol, nullptr); },
                  false, "symbols,null,symbol"});

  auto playerCard = [](Fixture& f, const Args& a, std::string& o) {
    Player* p = nullptr;
    Card* c = nullptr;
    bool ok = EventArgsParser::ParsePlayerAndCardArgs(p, c, a);
    o = Name(p, f) + "," + Name(c, f);
    return ok;
  };
  rows.push_back(
      {"player card", playerCard, [](Fixture& f) { return MakeArgs(&f.player, &f.card); }, true, "player,card"});
  rows.push_back({"player card: three items", playerCard, [](Fixture& f) { return MakeArgs(&f.player, &f.card, 2); },
                  false, "null,null"});

  auto playerObelon = [](Fixture& f, const Args& a, std::string& o) {
    Player* p = nullptr;
    Obelon* m = nullptr;
    bool ok = EventArgsParser::ParsePlayerAndObelonArgs(p, m, a);
    o = Name(p, f) + "," + Name(m, f);
    return ok;
  };
  rows.push_back({"player obelon", playerObelon, [](Fixture& f) { return MakeArgs(&f.player, &f.obelon); }, true,
                  "player,obelon"});
  rows.push_back({"player obelon: card instead", playerObelon, [](Fixture& f) { return MakeArgs(&f.player, &f.card); },
                  false, "player,null"});

  auto playerObelonCard = [](Fixture& f, const Args& a, std::string& o) {
    Player* p = nullptr;
    Obelon* m = nullptr;
    Card* c = nullptr;
    bool ok = EventArgsParser::ParsePlayerObelonAndCardArgs(p, m, c, a);
    o = Name(p, f) + "," + Name(m, f) + "," + Name(c, f);
    return ok;
  };
  rows.push_back({"player obelon card", playerObelonCard,
                  [](Fixture& f) { return MakeArgs(&f.player, &f.obelon, &f.card); }, true, "player,obelon,card"});
  rows.push_back({"player obelon card: purchase appended", playerObelonCard,
                  [](Fixture& f) {
                    return Args{&f.player, &f.obelon, &f.card, Purchase{}};
                  },
                  false, "null,null,null"});

  // Same three classes as the reader above, but the player comes last, so an array laid out for
  // one reader fails the other on class.
  auto obelonCardPlayer = [](Fixture& f, const Args& a, std::string& o) {
    Obelon* m = nullptr;
    Card* c = nullptr;
    Player* p = nullptr;
    bool ok = EventArgsParser::ParseObelonCardAndPlayerArgs(m, c, p, a);
    o = Name(m, f) + "," + Name(c, f) + "," + Name(p, f);
    return ok;
  };
  rows.push_back({"obelon card player", obelonCardPlayer,
                  [](Fixture& f) { return MakeArgs(&f.obelon, &f.card, &f.player); }, true, "obelon,card,player"});
  rows.push_back({"obelon card player: owner empty", obelonCardPlayer,
                  [](Fixture& f) { return MakeArgs(&f.obelon, &f.card, nullptr); }, false, "obelon,card,null"});

  auto counter = [](Fixture& f, const Args& a, std::string& o) {
    Player* p = nullptr;
    int32_t oldValue = -1;
    int32_t newValue = -1;
    bool ok = EventArgsParser::ParseCounterValueChangeArgs(p, oldValue, newValue, a);
    o = Name(p, f) + "," + std::to_string(oldValue) + "," + std::to_string(newValue);
    return ok;
  };
  rows.push_back({"counter", counter, [](Fixture& f) { return MakeArgs(3, 7, &f.player); }, true, "player,3,7"});
  // The integers are taken as a pair: the old value has the wrong type, so the valid 7 is dropped
  // as well and both read 0. The player is read independently and stays.
  rows.push_back({"counter: 64-bit old value", counter,
                  [](Fixture& f) {
                    return Args{int64_t{3}, 7, &f.player};
                  },
                  false, "player,0,0"});
  rows.push_back({"counter: enumeration old value", counter, [](Fixture& f) { return MakeArgs(Kind::A, 7, &f.player); },
                  false, "player,0,0"});
  // 7.0f equals 7 exactly and is still refused: the stored type counts, not whether the value
  // would convert. The valid old value 3 is lost with it.
  rows.push_back({"counter: float new value", counter, [](Fixture& f) { return MakeArgs(3, 7.0f, &f.player); }, false,
                  "player,0,0"});
  // Wrong count: both integers go from -1 to 0, so a refusal overwrites the caller's earlier
  // values.
  rows.push_back({"counter: two items", counter, [](Fixture&) { return MakeArgs(3, 7); }, false, "null,0,0"});
  // Here both integers are valid, so 3 and 7 are written even though the missing player makes the
  // call fail.
  rows.push_back({"counter: no player", counter, [](Fixture&) { return MakeArgs(3, 7, nullptr); }, false, "null,3,7"});

  auto playerInt = [](Fixture& f, const Args& a, std::string& o) {
    Player* p = nullptr;
    int32_t value = -1;
    bool ok = EventArgsParser::ParsePlayerAndIntArgs(p, value, a);
    o = Name(p, f) + "," + std::to_string(value);
    return ok;
  };
  rows.push_back({"player int", playerInt, [](Fixture& f) { return MakeArgs(&f.player, 4); }, true, "player,4"});
  rows.push_back({"player int: enumeration", playerInt, [](Fixture& f) { return MakeArgs(&f.player, Kind::A); }, false,
                  "player,0"});
  rows.push_back(
      {"player int: text", playerInt, [](Fixture& f) { return MakeArgs(&f.player, "4"); }, false, "player,0"});
  rows.push_back({"player int: one item", playerInt, [](Fixture& f) { return MakeArgs(&f.player); }, false, "null,0"});

  // The two players differ only by position: the first item goes to the first out value, the
  // second item to the second. The row needs two distinct player objects, because with one object
  // a swap would not show.
  auto playerPlayerCard = [](Fixture& f, const Args& a, std::string& o) {
    Player* p = nullptr;
    Player* t = nullptr;
    Card* c = nullptr;
    bool ok = EventArgsParser::ParsePlayerPlayerAndCardArgs(p, t, c, a);
    o = Name(p, f) + "," + Name(t, f) + "," + Name(c, f);
    return ok;
  };
  rows.push_back({"player player card", playerPlayerCard,
                  [](Fixture& f) { return MakeArgs(&f.player, &f.other, &f.card); }, true, "player,other,card"});
  rows.push_back({"player player card: no target", playerPlayerCard,
                  [](Fixture& f) { return MakeArgs(&f.player, nullptr, &f.card); }, false, "player,null,card"});

  auto playerProgress = [](Fixture& f, const Args& a, std::string& o) {
    Player* p = nullptr;
    Progress* t = nullptr;
    bool ok = EventArgsParser::ParsePlayerAndProgressArgs(p, t, a);
    o = Name(p, f) + "," + Name(t, f);
    return ok;
  };
  rows.push_back({"player progress", playerProgress, [](Fixture& f) { return MakeArgs(&f.player, &f.progress); }, true,
                  "player,progress"});

  auto containerProgress = [](Fixture& f, const Args& a, std::string& o) {
    ProgressContainer* k = nullptr;
    Progress* t = nullptr;
    Player* p = nullptr;
    bool ok = EventArgsParser::ParseContainerPlayerAndProgressArgs(k, t, p, a);
    o = Name(k, f) + "," + Name(t, f) + "," + Name(p, f);
    return ok;
  };
  rows.push_back({"container progress player", containerProgress,
                  [](Fixture& f) { return MakeArgs(&f.progressContainer, &f.progress, &f.player); }, true,
                  "progressContainer,progress,player"});
  rows.push_back({"container progress player: shared container layout", containerProgress,
                  [](Fixture& f) { return MakeArgs(&f.progressContainer, &f.progress); }, false, "null,null,null"});

  // Despite Obelon in its name, this reader takes a progress in the middle; its layout and out
  // values match the reader above.
  auto progressObelon = [](Fixture& f, const Args& a, std::string& o) {
    ProgressContainer* k = nullptr;
    Progress* t = nullptr;
    Player* p = nullptr;
    bool ok = EventArgsParser::ParseProgressContainerPlayerAndObelonArgs(k, t, p, a);
    o = Name(k, f) + "," + Name(t, f) + "," + Name(p, f);
    return ok;
  };
  rows.push_back({"progress container player (second form)", progressObelon,
                  [](Fixture& f) { return MakeArgs(&f.progressContainer, &f.progress, &f.player); }, true,
                  "progressContainer,progress,player"});

  auto players = [](Fixture& f, const Args& a, std::string& o) {
    Player* p = nullptr;
    Player* q = nullptr;
    bool ok = EventArgsParser::ParsePlayersArgs(p, q, a);
    o = Name(p, f) + "," + Name(q, f);
    return ok;
  };
  rows.push_back({"players", players, [](Fixture& f) { return MakeArgs(&f.player, &f.other); }, true, "player,other"});
  rows.push_back({"players: second destroyed", players, [](Fixture& f) { return MakeArgs(&f.player, &f.destroyed); },
                  false, "player,null"});

  // Only the player decides the flag once the count is right; the purchase is optional and falls
  // back to zero costs.
  auto purchase = [](Fixture& f, const Args& a, std::string& o) {
    Player* p = nullptr;
    Purchase bought{99, 99};
    bool ok = EventArgsParser::ParsePlayerAndPurchase(p, bought, a);
    o = Name(p, f) + "," + std::to_string(bought.m_goldCost) + "," + std::to_string(bought.m_ressourceCost);
    return ok;
  };
  rows.push_back({"purchase", purchase,
                  [](Fixture& f) {
                    return Args{&f.player, Purchase{3, 2}};
                  },
                  true, "player,3,2"});
  rows.push_back({"purchase: null purchase gives the empty one", purchase,
                  [](Fixture& f) { return MakeArgs(&f.player, nullptr); }, true, "player,0,0"});
  // The 5 is neither stored as a cost nor treated as a failure: the caller gets true and an empty
  // purchase, and cannot tell this from a null one.
  rows.push_back(
      {"purchase: not a purchase", purchase, [](Fixture& f) { return MakeArgs(&f.player, 5); }, true, "player,0,0"});
  rows.push_back({"purchase: no player", purchase,
                  [](Fixture&) {
                    return Args{nullptr, Purchase{3, 2}};
                  },
                  false, "null,3,2"});
  rows.push_back({"purchase: three items", purchase,
                  [](Fixture& f) {
                    return Args{&f.player, Purchase{3, 2}, 1};
                  },
                  false, "null,0,0"});

  auto chain = [](Fixture& f, const Args& a, std::string& o) {
    Player* p = nullptr;
    Card* c = nullptr;
    ChainLink* l = nullptr;
    bool ok = EventArgsParser::ParsePlayerCardAndChainLink(p, c, l, a);
    o = Name(p, f) + "," + Name(c, f) + "," + Name(l, f);
    return ok;
  };
  rows.push_back(
      {"chain", chain, [](Fixture& f) { return MakeArgs(&f.player, &f.card, &f.link); }, true, "player,card,link"});
  rows.push_back({"chain: no link", chain, [](Fixture& f) { return MakeArgs(&f.player, &f.card, nullptr); }, false,
                  "player,card,null"});

  auto slot = [](Fixture& f, const Args& a, std::string& o) {
    Slot* s = nullptr;
    bool ok = EventArgsParser::ParseCardSlot(s, a);
    o = Name(s, f);
    return ok;
  };
  rows.push_back({"slot", slot, [](Fixture& f) { return MakeArgs(&f.slot); }, true, "slot"});
  rows.push_back({"slot: two items", slot, [](Fixture& f) { return MakeArgs(&f.slot, &f.slot); }, false, "null"});
  return rows;
}

TEST(EventArgsParserTest, ReadersFollowTheCountClassAndPresenceRules) {
  Fixture fixture;
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    std::string outs;
    // The array holds pointers into the fixture shared by all rows; the wrappers write only to
    // their own locals and outs, so no row affects the next.
    const Args args = row.args(fixture);
    EXPECT_EQ(row.read(fixture, args, outs), row.expected);
    EXPECT_EQ(outs, row.outs);
  }
}

// Where the strict readers part from the lenient positional readers of the event channels.
TEST(EventArgsParserTest, StricterThanTheChannelReaders) {
  Fixture f;
  Player* player = nullptr;
  int32_t value = -1;

  // A longer array: the channel reader reads the first item, the exact-count reader refuses.
  const Args longer = MakeArgs(&f.player, &f.card);
  EXPECT_TRUE(Zelmor::ArgReaders::TryParseArgs(player, longer));
  EXPECT_EQ(player, &f.player);
  EXPECT_FALSE(EventArgsParser::ParsePlayerArg(player, longer));
  // The strict reader cleared the address that the channel reader had stored, so a refused call
  // does not leave a stale pointer.
  EXPECT_EQ(player, nullptr);

  // An enumeration item: the channel reader gives its number, the strict reader 0 and a failure.
  const Args withEnum = MakeArgs(&f.player, Kind::A);
  // A separate variable keeps player null here, so the last check of this block proves that the
  // strict reader wrote it.
  Player* ignored = nullptr;
  EXPECT_TRUE(Zelmor::ArgReaders::TryParseArgs(ignored, value, withEnum));
  EXPECT_EQ(value, 4);
  EXPECT_FALSE(EventArgsParser::ParsePlayerAndIntArgs(player, value, withEnum));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(player, &f.player);

  // A wrong class: the channel reader still succeeds with an empty value, the strict one fails.
  const Args wrong = MakeArgs(&f.card);
  // True here does not mean that a player was found: player goes from the fixture's address to
  // null, so callers of the channel reader must test the pointer too.
  EXPECT_TRUE(Zelmor::ArgReaders::TryParseArgs(player, wrong));
  EXPECT_EQ(player, nullptr);
  EXPECT_FALSE(EventArgsParser::ParsePlayerArg(player, wrong));
}

}  // namespace
