/*
 * Flattens a finished match into a record of text values under fixed keys, and turns counters
 * keyed by victory type back into GameModeStats. CreateDictionary gathers the values from the
 * model, the players asset and the key tables, then pairs them by position with the key list.
 * Cards, tokens and monuments go in as id strings made through the id manager. AddMultiplayerData
 * can then add the online entries to the same record. Missing inputs mostly become empty or
 * default text, so the record keeps its full set of keys.
 */
#include "game/flow/neighbours/StatGameUtils.h"

#include <fmt/format.h>

#include "game/flow/mode/GameModeSO.h"
#include "game/flow/status/GameOverSO.h"
#include "game/model/CardsContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/IBrain.h"
#include "game/model/IPlayerController.h"
#include "game/model/Kinds.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/record/TarvoNetworkIDsManager.h"

namespace Tarvo {

void OnlineDataMatchSO::Describe(Zelmor::Engine::FieldList<OnlineDataMatchSO>& p_fields) {
  p_fields.Field("m_matchID", &OnlineDataMatchSO::m_matchID);
  p_fields.Field("m_isHost", &OnlineDataMatchSO::m_isHost);
}

void StatGameUtils::GameOverKey::Describe(Zelmor::Engine::FieldList<GameOverKey>& p_fields) {
  p_fields.Field("m_gameOverType", &GameOverKey::m_gameOverType);
  p_fields.Field("m_keyStr", &GameOverKey::m_keyStr);
}

void StatGameUtils::GameModeKey::Describe(Zelmor::Engine::FieldList<GameModeKey>& p_fields) {
  p_fields.Field("m_gameMode", &GameModeKey::m_gameMode);
  p_fields.Field("m_keyStr", &GameModeKey::m_keyStr);
}

// The two key tables map mode and victory assets to the text used in the record; m_unknowStr
// stands in for an asset without an entry.
void StatGameUtils::Describe(Zelmor::Engine::FieldList<StatGameUtils>& p_fields) {
  p_fields.Field("m_gameOverKeys", &StatGameUtils::m_gameOverKeys);
  p_fields.Field("m_gameModeKeys", &StatGameUtils::m_gameModeKeys);
  p_fields.Field("m_idManager", &StatGameUtils::m_idManager);
  p_fields.Field("m_playersControllerSO", &StatGameUtils::m_playersControllerSO);
  p_fields.Field("m_unknowStr", &StatGameUtils::m_unknowStr);
}

namespace {

// The record's keys, in their wire order.
constexpr const char* k_keys[] = {"gameType",
                                  "brainType",
                                  "winner",
                                  "gameOverType",
                                  "playerScore",
                                  "opponentScore",
                                  "playerCards",
                                  "opponentCards",
                                  "discard",
                                  "playerProgress",
                                  "opponentProgress",
                                  "boardProgress",
                                  "playersObelonsBuilt",
                                  "opponentObelonsBuilt",
                                  "playersObelonsUnbuilt",
                                  "opponentObelonsUnbuilt",
                                  "playerGold",
                                  "opponentGold",
                                  "militaryTrackPosition",
                                  "firstPlayer"};
// Twenty keys at present; both CreateDictionary overloads take their size from here.
constexpr std::size_t k_keyCount = std::size(k_keys);

// Passes a missing container on as a null list, which CreateListIDs turns into an empty string.
template <class C>
const auto* ObjectsOf(const C* p_container) {
  return p_container != nullptr ? &p_container->Objects() : nullptr;
}

// The optional must hold a map, which ConvertToGameModeStat checks beforehand. A victory type
// absent from the map counts as 0.
std::int32_t CounterOf(const std::optional<Zelmor::IO::StringIntMap>& p_counters, const char* p_key) {
  const auto found = p_counters->find(p_key);
  return found != p_counters->end() ? found->second : 0;
}

}  // namespace

// Each id is padded to three digits, enough for any 8-bit value: 7, 42 and 255 become
// "007;042;255". No ids give an empty string.
std::string StatGameUtils::CreateStringIDs(const std::vector<std::uint8_t>& p_ids) {
  std::string text;
  // Three digits and a separator for each id, one character more than the text needs in the end.
  text.reserve(p_ids.size() * 4);
  for (const std::uint8_t id : p_ids) {
    if (!text.empty()) text += ';';
    text += fmt::format("{:03d}", id);
  }
  return text;
}

std::string StatGameUtils::CreateListIDs(const std::vector<CardElement*>* p_cards) const {
  // Without a list or an id manager the result is the same empty string as for no ids, so a reader
  // of the record cannot tell these cases apart.
  if (p_cards == nullptr || m_idManager == nullptr) return std::string();
  return CreateStringIDs(m_idManager->GetCardsIDs(*p_cards));
}

std::string StatGameUtils::CreateListIDs(const std::vector<ProgressElement*>* p_tokens) const {
  if (p_tokens == nullptr || m_idManager == nullptr) return std::string();
  return CreateStringIDs(m_idManager->GetProgressIDs(*p_tokens));
}

// The record lists built and unbuilt monuments under separate keys, so the caller runs this twice
// over one container, once for each value of p_built. Null entries are left out of both, and the
// container's order is kept.
std::string StatGameUtils::CreateListIDs(const std::vector<ObelonElement*>* p_monuments, bool p_built) const {
  if (p_monuments == nullptr || m_idManager == nullptr) return std::string();
  std::vector<ObelonElement*> kept;
  for (ObelonElement* monument : *p_monuments)
    if (monument != nullptr && monument->IsBuild() == p_built) kept.push_back(monument);
  return CreateStringIDs(m_idManager->GetObelonIDs(kept));
}

// Entries are compared by address and the first match wins. A null mode gives the unknown text
// even if an entry has no mode set.
std::string StatGameUtils::GetGameModeStr(const GameModeSO* p_mode) const {
  for (const GameModeKey& key : m_gameModeKeys)
    if (p_mode != nullptr && key.m_gameMode == p_mode) return key.m_keyStr;
  return m_unknowStr;
}

// Same lookup as GetGameModeStr, over the victory types; a null type does not match an entry left
// unset.
std::string StatGameUtils::GameOverTypeStr(const VictoryType* p_type) const {
  for (const GameOverKey& key : m_gameOverKeys)
    if (p_type != nullptr && key.m_gameOverType == p_type) return key.m_keyStr;
  return m_unknowStr;
}

// The null check comes first so that a missing winner reads "None" instead of matching a side that
// is not set in the players asset.
std::string StatGameUtils::GetPlayerStr(const PlayerSO* p_player) const {
  if (p_player != nullptr && m_playersControllerSO != nullptr) {
    if (p_player == m_playersControllerSO->Opponent()) return "Opponent";
    if (p_player == m_playersControllerSO->Player()) return "Player";
  }
  return "None";
}

// Value i goes under key i. A short list leaves the other keys present but empty, so three values
// fill gameType, brainType and winner and leave seventeen empty; values beyond the last key are
// ignored.
StatGameUtils::Record StatGameUtils::CreateDictionary(const std::vector<std::string>& p_values) {
  Record record;
  for (std::size_t i = 0; i < k_keyCount; ++i)
    record.insert_or_assign(k_keys[i], i < p_values.size() ? p_values[i] : "");
  return record;
}

// Here p_player only decides whose opponent supplies the brain. The player and opponent entries
// follow the sides of the model and the arguments as given, and are not swapped for p_player.
StatGameUtils::Record StatGameUtils::CreateDictionary(const GameModeSO* p_mode, const PlayerSO* p_player,
                                                      const PlayerSO* p_winner, const GameOverSO* p_gameOver,
                                                      const GameAccessors* p_accessors, std::int32_t p_playerGold,
                                                      std::int32_t p_opponentGold, std::int32_t p_playerScore,
                                                      std::int32_t p_opponentScore,
                                                      const PlayerSO* /*p_firstPlayer*/) const {
  const PlayersControllerSO* players = m_playersControllerSO;
  // The brain of the controller that plays against the recording player; before the controllers
  // exist, the brain the players asset gives that side.
  const IPlayerController* own = players != nullptr ? players->GetPlayerController(p_player) : nullptr;
  const IPlayerController* other = own != nullptr ? own->OpponentCtrl() : nullptr;
  const IBrain* brain = other != nullptr ? other->Brain() : nullptr;
  // Used only when no opposing controller is found. The brains are crossed on purpose: for the
  // local player the opponent's brain is wanted, and the other way round. A player who is neither
  // side gets none.
  if (other == nullptr && players != nullptr && p_player != nullptr)
    brain = p_player == players->Player()     ? players->OpponantBrain()
            : p_player == players->Opponent() ? players->PlayerBrain()
                                              : nullptr;
  // IBrain is not known here to be an asset, so the cast asks at run time. It gives null for a
  // null brain or one that is no engine object, and brainType is then empty.
  const auto* brainAsset = dynamic_cast<const Zelmor::Engine::Object*>(brain);
  const GameAccessors* a = p_accessors;
  const MilitaryTrack* track = a != nullptr ? a->MilitaryTrack() : nullptr;

  // The pushes below must follow the order of k_keys exactly, because only the position ties a
  // value to its key. A push left out or moved would file later values under the wrong keys
  // without any error.
  std::vector<std::string> values;
  values.reserve(k_keyCount);
  values.push_back(GetGameModeStr(p_mode));
  values.push_back(brainAsset != nullptr ? brainAsset->Name() : std::string());
  values.push_back(GetPlayerStr(p_winner));
  // Without a game-over asset the type is null and the unknown text is written.
  values.push_back(GameOverTypeStr(p_gameOver != nullptr ? p_gameOver->VictoryType : nullptr));
  values.push_back(std::to_string(p_playerScore));
  values.push_back(std::to_string(p_opponentScore));
  values.push_back(CreateListIDs(ObjectsOf(a != nullptr ? a->PlayerCards() : nullptr)));
  values.push_back(CreateListIDs(ObjectsOf(a != nullptr ? a->OpponantCards() : nullptr)));
  values.push_back(CreateListIDs(ObjectsOf(a != nullptr ? a->Discard() : nullptr)));
  values.push_back(CreateListIDs(ObjectsOf(a != nullptr ? a->PlayerProgress() : nullptr)));
  values.push_back(CreateListIDs(ObjectsOf(a != nullptr ? a->OpponantProgress() : nullptr)));
  values.push_back(CreateListIDs(ObjectsOf(a != nullptr ? a->BoardProgress() : nullptr)));
  // Built monuments of both sides come first, then the unbuilt ones, as the keys demand; the last
  // argument makes the difference.
  values.push_back(CreateListIDs(ObjectsOf(a != nullptr ? a->PlayerObelons() : nullptr), true));
  values.push_back(CreateListIDs(ObjectsOf(a != nullptr ? a->OpponantObelons() : nullptr), true));
  values.push_back(CreateListIDs(ObjectsOf(a != nullptr ? a->PlayerObelons() : nullptr), false));
  values.push_back(CreateListIDs(ObjectsOf(a != nullptr ? a->OpponantObelons() : nullptr), false));
  values.push_back(std::to_string(p_playerGold));
  values.push_back(std::to_string(p_opponentGold));
  // A missing track is written as 0, the same text as a frontline at 0.
  values.push_back(std::to_string(track != nullptr ? track->Frontline() : 0));
  // Taken from the players asset, so it reads "None" when that asset or its first player is
  // missing.
  values.push_back(GetPlayerStr(players != nullptr ? players->FirstPlayer() : nullptr));
  return CreateDictionary(values);
}

// Adds four keys that are not part of k_keys, so a record without this call lacks them. Calling it
// again overwrites the earlier values. A null record is refused with false.
bool StatGameUtils::AddMultiplayerData(Record* p_record, const std::string& p_player, const std::string& p_opponent,
                                       bool p_isHost, const std::string& p_matchID) {
  if (p_record == nullptr) return false;
  p_record->insert_or_assign("player", p_player);
  p_record->insert_or_assign("opponent", p_opponent);
  // The record holds only text, so the flag is written as a word.
  p_record->insert_or_assign("isServer", p_isHost ? "true" : "false");
  p_record->insert_or_assign("matchID", p_matchID);
  return true;
}

std::optional<GameModeStats> StatGameUtils::ConvertToGameModeStat(
    std::int32_t p_ties, const std::optional<Zelmor::IO::StringIntMap>& p_victories,
    const std::optional<Zelmor::IO::StringIntMap>& p_defeats) {
  // Both maps are required: one missing side gives no statistics at all, rather than zeros that
  // would look like real results.
  if (!p_victories || !p_defeats) return std::nullopt;
  // The arguments follow the constructor's order, with "Abandon" filling the surrendered counters
  // and 0 as the high score, which the maps do not supply. With 1 tie, victories of 3 civilian and
  // 1 abandon, and 2 military defeats, GamesWon is 4, GamesLost 2 and GamesCount 7.
  return GameModeStats(p_ties, CounterOf(p_victories, "CivilianVictory"), CounterOf(p_victories, "SupremacyMilitary"),
                       CounterOf(p_victories, "SupremacyScientific"), CounterOf(p_victories, "Abandon"), 0,
                       CounterOf(p_defeats, "CivilianVictory"), CounterOf(p_defeats, "SupremacyMilitary"),
                       CounterOf(p_defeats, "SupremacyScientific"), CounterOf(p_defeats, "Abandon"));
}

}  // namespace Tarvo
