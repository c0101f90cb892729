/*
 * Tells what a move did by comparing two snapshots of both players and adding what was heard from
 * game events in between. MoveTried must come first: it clears the old notes and stores each
 * side's coins, shields, points and monuments. While the move is carried out, the event handlers
 * gather the payment, the looting and the notes. MoveDone then compares the stored state with the
 * current one, prints the lines and ends with the warnings. The end of an age stands apart and is
 * written to the stream at once.
 */
#include "ConsoleNarrator.h"

#include <algorithm>

#include "ConsoleBoard.h"
#include "ConsoleText.h"
#include "game/model/CardElement.h"
#include "game/model/ChainLinkElement.h"
#include "game/model/GameAccessors.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressElement.h"
#include "game/model/Purchase.h"
#include "game/model/ScientificSymbol.h"
#include "platform/engine/AssetDatabase.h"

namespace Tarvo {

namespace {

// An index past the end and an object of another type both give nullptr, so callers test the
// result and not the argument list.
template <class T>
T* ObjectAt(const Zelmor::Args& p_args, std::size_t p_index) {
  if (p_index >= p_args.size()) return nullptr;
  return const_cast<T*>(dynamic_cast<const T*>(p_args[p_index].Object()));
}

std::string NameAt(const Zelmor::Args& p_args, std::size_t p_index) {
  if (const auto* player = ObjectAt<PlayerSO>(p_args, p_index)) return DisplayName(player);
  if (const auto* element = ObjectAt<Element>(p_args, p_index)) return DisplayName(element);
  return Tr("none");
}

// Counts kinds, not copies: counts of 2, 1 and 0 for three symbols give 2.
int DistinctSymbols(const PlayerSO* p_player) {
  int count = 0;
  for (const auto& [symbol, n] : p_player->ScientificSymbols())
    if (symbol != nullptr && n > 0) ++count;
  return count;
}

}  // namespace

// Looks up the two model objects, which may be null and are tested before use, then subscribes the
// handlers. An event id that the database does not find is skipped.
ConsoleNarrator::ConsoleNarrator(std::ostream& p_out, Zelmor::Engine::AssetDatabase& p_db) : m_out(p_out) {
  m_players = p_db.Get<PlayersControllerSO>("players/controller");
  m_accessors = p_db.Get<GameAccessors>("model/accessors");
  auto listen = [&](const char* p_id, void (ConsoleNarrator::*p_handler)(Zelmor::Event&, const Zelmor::Args&)) {
    auto* event = p_db.Get<Zelmor::Event>(p_id);
    if (event == nullptr) return;
    Zelmor::OnRaiseDelegate delegate(this, p_handler);
    event->Register(this, delegate);
    m_links.emplace_back(event, delegate);
  };
  listen("events/result/purchase", &ConsoleNarrator::OnPurchase);
  listen("events/result/cardChained", &ConsoleNarrator::OnChained);
  listen("events/model/replay", &ConsoleNarrator::OnReplay);
  listen("events/military/goldLost", &ConsoleNarrator::OnGoldLost);
  listen("events/model/symbolAdded", &ConsoleNarrator::OnSymbol);
  listen("events/step/endAge", &ConsoleNarrator::OnEndAge);
}

// Each delegate points at this object, so an event raised later would call into freed memory. The
// events are held as raw pointers and must still exist here.
ConsoleNarrator::~ConsoleNarrator() {
  for (auto& [event, delegate] : m_links) event->Unregister(this, delegate);
}

// Finds the sentence by try id and fills it from the arguments, the player first. An id outside
// the table gives just the player's name, or a question mark when there are no arguments.
std::string ConsoleNarrator::MoveText(const std::string& p_tryId, const Zelmor::Args& p_args) {
  const std::string player = p_args.empty() ? std::string("?") : NameAt(p_args, 0);
  static const std::pair<const char*, const char*> k_keys[] = {{"try/draftObelon", "narrate/draft"},
                                                               {"try/buildCard", "narrate/build"},
                                                               {"try/sellCard", "narrate/sell"},
                                                               {"try/buildObelon", "narrate/monument"},
                                                               {"try/destroy", "narrate/destroy"},
                                                               {"try/pickProgress", "narrate/pick"},
                                                               {"try/buildFromDiscard", "narrate/discard"},
                                                               {"try/chooseNextPlayer", "narrate/choose"}};
  for (const auto& [id, key] : k_keys) {
    if (p_tryId != id) continue;
    // Here argument 1 is the owner and the named object moves to argument 2; building a monument
    // shifts its arguments in the same way.
    if (p_tryId == "try/destroy")
      return Tr(key, {{"player", player}, {"owner", NameAt(p_args, 1)}, {"name", NameAt(p_args, 2)}});
    if (p_tryId == "try/buildObelon")
      return Tr(key, {{"player", player}, {"monument", NameAt(p_args, 1)}, {"name", NameAt(p_args, 2)}});
    return Tr(key, {{"player", player}, {"name", NameAt(p_args, 1)}});
  }
  return player;
}

// Copies the figures that MoveDone subtracts later. Points from coins and from the track are
// stored beside the total so they can be taken out again; without a track the military share is 0.
// The looted amount starts at 0 and is filled by OnGoldLost.
ConsoleNarrator::Side ConsoleNarrator::Snapshot(const PlayerSO* p_player) const {
  Side side;
  side.coins = p_player->Gold();
  side.shields = p_player->Shields();
  side.points = p_player->VictoryPoints();
  side.goldPoints = p_player->VictoryPointsFromGold();
  const MilitaryTrack* track = m_accessors != nullptr ? m_accessors->MilitaryTrack() : nullptr;
  side.militaryPoints = track != nullptr ? track->GetVPForPlayer(p_player) : 0;
  side.monuments = p_player->Obelons();
  return side;
}

// Resets all that was gathered, so what a try without a MoveDone left behind cannot slip into this
// move. It has to run before the move changes the model, or the differences would miss part of it.
void ConsoleNarrator::MoveTried(const std::string& p_tryId, const Zelmor::Args& p_args) {
  m_token = p_tryId == "try/pickProgress" ? ObjectAt<ProgressElement>(p_args, 1) : nullptr;
  m_notes.clear();
  m_before.clear();
  m_paid = 0;
  m_payer = nullptr;
  if (m_players == nullptr) return;
  for (const PlayerSO* player : {m_players->Player(), m_players->Opponent()})
    if (player != nullptr) m_before[player] = Snapshot(player);
  const MilitaryTrack* track = m_accessors != nullptr ? m_accessors->MilitaryTrack() : nullptr;
  m_frontBefore = track != nullptr ? track->Frontline() : 0;
}

// Collects the lines first and prints them together, in the order token, payment, handler notes,
// gains and losses, pawn, monuments. The snapshots are cleared only after the last comparison.
void ConsoleNarrator::MoveDone() {
  if (m_players == nullptr) return;
  std::vector<std::string> lines;
  if (m_token != nullptr)
    lines.push_back(Tr("narrate/token", {{"name", DisplayName(m_token)}, {"what", GivesText(m_token)}}));
  if (m_payer != nullptr && m_paid > 0)
    lines.push_back(Tr("narrate/pays", {{"player", DisplayName(m_payer)}, {"coins", TrCount("coins", m_paid)}}));
  lines.insert(lines.end(), m_notes.begin(), m_notes.end());
  // What each side gained or lost, apart from the payment, the looting and the points that follow coins and
  // the pawn.
  for (const PlayerSO* player : {m_players->Player(), m_players->Opponent()}) {
    // Indexing the map for a player without a snapshot would create one full of zeros and report
    // everything held as a gain.
    if (player == nullptr || m_before.count(player) == 0) continue;
    const Side& before = m_before[player];
    const Side now = Snapshot(player);
    // Payment and looting have their own lines, so both are added back. From 7 coins, paying 3,
    // losing 2 to looting and receiving 4 leaves 6; 6 - 7 + 3 + 2 gives the 4 received.
    const int coins = now.coins - before.coins + (player == m_payer ? m_paid : 0) + m_before[player].looted;
    const int shields = now.shields - before.shields;
    // Compares only points that come from neither coins nor track. If 10 points include 2 and 2 of
    // those, and 12 points later include 1 and 5, both come to 6 and nothing is reported.
    const int points = (now.points - now.goldPoints - now.militaryPoints) -
                       (before.points - before.goldPoints - before.militaryPoints);
    std::vector<std::string> gains, losses;
    auto add = [&](int p_delta, const char* p_key) {
      if (p_delta > 0) gains.push_back(TrCount(p_key, p_delta));
      if (p_delta < 0) losses.push_back(TrCount(p_key, -p_delta));
    };
    add(coins, "coins");
    add(points, "points");
    add(shields, "shields");
    std::string joined;
    for (const auto& part : gains) joined += (joined.empty() ? "" : ", ") + part;
    if (!gains.empty()) lines.push_back(Tr("narrate/gains", {{"player", DisplayName(player)}, {"what", joined}}));
    joined.clear();
    for (const auto& part : losses) joined += (joined.empty() ? "" : ", ") + part;
    if (!losses.empty()) lines.push_back(Tr("narrate/loses", {{"player", DisplayName(player)}, {"what", joined}}));
  }
  // The conflict pawn.
  if (const MilitaryTrack* track = m_accessors != nullptr ? m_accessors->MilitaryTrack() : nullptr) {
    // This is the move's own distance, while the position text measures from the start. With the
    // start at 9, a pawn going from 11 to 12 moves 1 step and leads by 3.
    const int moved = track->Frontline() - m_frontBefore;
    if (moved != 0) {
      // Higher positions lie toward the opponent side's capital.
      const PlayerSO* toward = moved > 0 ? track->Opponent() : track->Player();
      const PlayerSO* loser = track->GetMilitaryLoser();
      const std::string where =
          loser == nullptr ? Tr("narrate/pawnMiddle")
                           : Tr("narrate/pawnLead",
                                {{"name", DisplayName(loser->Opponant())},
                                 {"steps", TrCount("steps", std::abs(track->Frontline() - track->StartFrontline()))},
                                 {"points", TrCount("points", track->GetVPForPlayer(loser->Opponant()))}});
      lines.push_back(
          Tr("narrate/pawn",
             {{"steps", TrCount("steps", std::abs(moved))}, {"name", DisplayName(toward)}, {"where", where}}));
    }
  }
  // The 7th monument sends the others out of the game.
  std::vector<std::string> gone;
  for (const PlayerSO* player : {m_players->Player(), m_players->Opponent()}) {
    if (player == nullptr || m_before.count(player) == 0) continue;
    // Looks for monuments held before and missing now; one built by this move is not in the old
    // list and is not mentioned.
    for (const ObelonElement* obelon : m_before[player].monuments) {
      const auto& now = player->Obelons();
      if (obelon != nullptr && std::find(now.begin(), now.end(), obelon) == now.end())
        gone.push_back(DisplayName(obelon) + " (" + DisplayName(player) + ")");
    }
  }
  if (!gone.empty()) {
    std::string list;
    for (const auto& name : gone) list += (list.empty() ? "" : ", ") + name;
    lines.push_back(Tr("narrate/seventh", {{"list", list}}));
  }
  for (const std::string& line : lines) m_out << Wrapped("  " + line, TerminalWidth(), 4);
  m_notes.clear();
  m_before.clear();
  m_paid = 0;
  m_payer = nullptr;
  Warnings();
}

// Gives a warning when its condition begins and stays quiet while it lasts. It relies on MoveDone
// having tested m_players.
void ConsoleNarrator::Warnings() {
  for (const PlayerSO* player : {m_players->Player(), m_players->Opponent()}) {
    if (player == nullptr) continue;
    const bool science = DistinctSymbols(player) == 5;
    const std::string key = "science " + DisplayName(player);
    if (science && !m_warned[key])
      m_out << Wrapped("  " + Tr("narrate/warnScience", {{"name", DisplayName(player)}}), TerminalWidth(), 4);
    // Storing the current state, and not just true, lets the warning return if the count leaves 5
    // and comes back to it.
    m_warned[key] = science;
  }
  const MilitaryTrack* track = m_accessors != nullptr ? m_accessors->MilitaryTrack() : nullptr;
  const PlayerSO* loser = track != nullptr ? track->GetMilitaryLoser() : nullptr;
  const bool military = loser != nullptr && track->ShieldNeededForSupremacy() == 1;
  const std::string key = "military " + (loser != nullptr ? DisplayName(loser) : std::string());
  if (military && !m_warned[key])
    m_out << Wrapped("  " + Tr("narrate/warnMilitary", {{"name", DisplayName(loser->Opponant())}}), TerminalWidth(), 4);
  // Clears the military flags after the test and before the present one is set, leaving the
  // science flags alone. A side can so be warned about again after the pawn has moved away.
  for (auto& [name, warned] : m_warned)
    if (name.rfind("military ", 0) == 0) warned = false;
  if (military) m_warned[key] = true;
}

// Adds to what the move has already paid, so several purchases become one payment line, under the
// last payer. Arguments without a purchase change nothing.
void ConsoleNarrator::OnPurchase(Zelmor::Event&, const Zelmor::Args& p_args) {
  Purchase purchase;
  if (p_args.size() < 2 || !p_args[1].TryGet(purchase)) return;
  m_payer = ObjectAt<PlayerSO>(p_args, 0);
  m_paid += purchase.GetTotalGoldCost();
}

// Names the chain by the first other card of the player that carries the same link. The card in
// argument 1 is left out, as it could match too; if no card is found, the link's own name is used.
void ConsoleNarrator::OnChained(Zelmor::Event&, const Zelmor::Args& p_args) {
  const PlayerSO* player = ObjectAt<PlayerSO>(p_args, 0);
  const auto* link = ObjectAt<ChainLinkElement>(p_args, 2);
  std::string from = DisplayName(link);
  if (player != nullptr)
    for (const CardElement* card : player->Cards())
      if (card != nullptr && card->ChainLink() == link && card != ObjectAt<CardElement>(p_args, 1)) {
        from = DisplayName(card);
        break;
      }
  Note(Tr("narrate/chained", {{"player", NameAt(p_args, 0)}, {"card", from}}));
}

void ConsoleNarrator::OnReplay(Zelmor::Event&, const Zelmor::Args& p_args) {
  Note(Tr("narrate/replay", {{"player", NameAt(p_args, 0)}}));
}

void ConsoleNarrator::OnGoldLost(Zelmor::Event&, const Zelmor::Args& p_args) {
  const PlayerSO* mover = ObjectAt<PlayerSO>(p_args, 0);
  int coins = 0;
  if (mover == nullptr || mover->Opponant() == nullptr || p_args.size() < 2 || !p_args[1].TryGet(coins)) return;
  // Heard before the controller takes the coins: the side pushed loses what it has, at most the zone's.
  const PlayerSO* victim = mover->Opponant();
  // With a zone worth 5 and 3 coins left, 3 is noted and stored, and MoveDone adds the same 3
  // back.
  const int lost = std::min(coins, victim->Gold());
  if (m_before.count(victim) != 0) m_before[victim].looted += lost;
  Note(Tr("narrate/looted", {{"player", DisplayName(victim)}, {"coins", TrCount("coins", lost)}}));
}

// Notes a pair only at a count of exactly 2, so a first or third copy is silent, as is any symbol
// once the player has six different ones.
void ConsoleNarrator::OnSymbol(Zelmor::Event&, const Zelmor::Args& p_args) {
  const auto* symbol = ObjectAt<ScientificSymbol>(p_args, 1);
  const PlayerSO* player = ObjectAt<PlayerSO>(p_args, 2);
  if (symbol == nullptr || player == nullptr || DistinctSymbols(player) >= 6) return;
  const auto& symbols = player->ScientificSymbols();
  const auto found = symbols.find(const_cast<ScientificSymbol*>(symbol));
  if (found != symbols.end() && found->second == 2)
    Note(Tr("narrate/pair", {{"player", DisplayName(player)}, {"symbol", DisplayName(symbol)}}));
}

// Writes straight to the stream, since notes wait for a MoveDone and would be wiped by the next
// MoveTried. An argument that is no integer leaves the age at 0.
void ConsoleNarrator::OnEndAge(Zelmor::Event&, const Zelmor::Args& p_args) {
  int age = 0;
  if (!p_args.empty()) p_args[0].TryGet(age);
  if (m_players == nullptr || m_players->Player() == nullptr || m_players->Opponent() == nullptr) return;
  const MilitaryTrack* track = m_accessors != nullptr ? m_accessors->MilitaryTrack() : nullptr;
  const PlayerSO* loser = track != nullptr ? track->GetMilitaryLoser() : nullptr;
  std::string military = Tr("narrate/pawnMiddle");
  if (loser != nullptr)
    military =
        Tr("narrate/pawnLead", {{"name", DisplayName(loser->Opponant())},
                                {"steps", TrCount("steps", std::abs(track->Frontline() - track->StartFrontline()))},
                                {"points", TrCount("points", track->GetVPForPlayer(loser->Opponant()))}});
  const PlayerSO* player = m_players->Player();
  const PlayerSO* opponent = m_players->Opponent();
  m_out << Wrapped(Tr("narrate/endAge", {{"age", std::to_string(age)},
                                         {"military", military},
                                         {"player", DisplayName(player)},
                                         {"playerPoints", TrCount("points", player->VictoryPoints())},
                                         {"opponent", DisplayName(opponent)},
                                         {"opponentPoints", TrCount("points", opponent->VictoryPoints())}}),
                   TerminalWidth(), 2);
  // After age 2 the line below speaks of age 3; from age 3 on nobody is named to start another.
  if (age >= 3) return;
  // The weaker side on the track chooses who starts the next age; with the pawn in the middle, the one
  // who played last.
  const PlayerSO* chooser = loser != nullptr ? loser : m_players->CurrentPlayer();
  if (chooser != nullptr)
    m_out << Wrapped(Tr(loser != nullptr ? "narrate/choosesWeaker" : "narrate/choosesLast",
                        {{"name", DisplayName(chooser)}, {"age", std::to_string(age + 1)}}),
                     TerminalWidth(), 2);
}

}  // namespace Tarvo
