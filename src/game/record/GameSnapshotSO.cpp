/*
 * Turns a record of byte ids back into element pointers and tests whether the result could be
 * dealt. Parse compares the id-table versions, then resolves each id list through the table and
 * picks the first player from the record's host flag. It does not judge the lists it fills; a
 * caller asks MakeUpProblem for that afterwards. The asset points at players and elements without
 * owning them, so Clear forgets them and destroys none.
 */
#include "game/record/GameSnapshotSO.h"

#include <set>

#include <fmt/format.h>

#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressElement.h"
#include "game/record/GameSnapshot.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "platform/engine/Log.h"

namespace Tarvo {

bool GameSnapshotSO::Parse(const GameSnapshot& p_gameSnapshot, const TarvoNetworkIDsManager& p_IDsManager,
                           PlayerSO* p_player, PlayerSO* p_opponent) {
  // Tested before the first assignment, which is what leaves the asset unchanged on a refusal.
  if (p_gameSnapshot.Version() != p_IDsManager.Version()) {
    Zelmor::Engine::Log::Warning(
        fmt::format("{}: snapshot refused: it was made with id table version {}, the content has version {}", k_tag,
                    p_gameSnapshot.Version(), p_IDsManager.Version()));
    return false;
  }
  // After a successful Parse the map is never null: a record without one gets a new empty map,
  // otherwise the record's own map is shared.
  m_actions = p_gameSnapshot.Actions() ? p_gameSnapshot.Actions() : std::make_shared<ActionsMap>();
  // A record made without a first player also has HostStarts() false, so it makes p_opponent
  // start.
  m_firstPlayer = p_gameSnapshot.HostStarts() ? p_player : p_opponent;
  m_obelons = p_IDsManager.GetObelonsFromIDs(p_gameSnapshot.Obelons());
  m_cards_AgeI = p_IDsManager.GetCardsFromIDs(p_gameSnapshot.CardsAgeI());
  m_cards_AgeII = p_IDsManager.GetCardsFromIDs(p_gameSnapshot.CardsAgeII());
  m_cards_AgeIII = p_IDsManager.GetCardsFromIDs(p_gameSnapshot.CardsAgeIII());
  m_progressBoard = p_IDsManager.GetProgressFromIDs(p_gameSnapshot.ProgressBoard());
  m_progressBox = p_IDsManager.GetProgressFromIDs(p_gameSnapshot.ProgressBox());
  return true;
}

bool GameSnapshotSO::Parse(const GameSnapshot& p_gameSnapshot, const TarvoNetworkIDsManager& p_IDsManager,
                           const PlayersControllerSO& p_playersControllerSO) {
  return Parse(p_gameSnapshot, p_IDsManager, p_playersControllerSO.Player(), p_playersControllerSO.Opponent());
}

namespace {

// The first element met twice in the lists (each list in turn), or nullptr; p_where names its list.
template <class T>
const T* Repeated(std::initializer_list<std::pair<const std::vector<T*>*, const char*>> p_lists, std::string& o_where) {
  // One set serves all the lists, so a token in both the board and the box list is found as well
  // as one listed twice in the same list. Elements are compared by address, not by name.
  std::set<const T*> seen;
  for (const auto& [list, name] : p_lists) {
    for (const T* element : *list) {
      // Null entries are passed over, so two of them do not count as a repeat.
      if (element != nullptr && !seen.insert(element).second) {
        o_where = name;
        return element;
      }
    }
  }
  return nullptr;
}

}  // namespace

std::string GameSnapshotSO::MakeUpProblem() const {
  const std::pair<const std::vector<CardElement*>*, const char*> decks[] = {
      {&m_cards_AgeI, "age I deck"}, {&m_cards_AgeII, "age II deck"}, {&m_cards_AgeIII, "age III deck"}};
  // Only the age decks must hold something; empty monument or token lists are accepted.
  for (const auto& [deck, name] : decks)
    if (deck->empty()) return fmt::format("the {} is empty", name);
  std::string where;
  if (const CardElement* card = Repeated<CardElement>({decks[0], decks[1], decks[2]}, where))
    return fmt::format("the card {} is dealt twice (again in the {})", card->Name(), where);
  if (const ObelonElement* obelon = Repeated<ObelonElement>({{&m_obelons, "monuments"}}, where))
    return fmt::format("the monument {} is dealt twice", obelon->Name());
  if (const ProgressElement* token =
          Repeated<ProgressElement>({{&m_progressBoard, "board tokens"}, {&m_progressBox, "box tokens"}}, where))
    return fmt::format("the progress token {} is dealt twice (again among the {})", token->Name(), where);
  return {};
}

// reset() gives up only this asset's share of the map; a history or record holding it keeps its
// moves.
void GameSnapshotSO::Clear() {
  m_firstPlayer = nullptr;
  m_actions.reset();
  m_obelons.clear();
  m_cards_AgeI.clear();
  m_cards_AgeII.clear();
  m_cards_AgeIII.clear();
  m_progressBoard.clear();
  m_progressBox.clear();
}

}  // namespace Tarvo
