#pragma once

// The end-of-match statistics record that the online play sends to the server, the current online
// match it reads, and the reverse conversion of the server's per-mode counters.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/neighbours/GameModeStats.h"
#include "io/OrderedStringMap.h"
#include "io/SerializationExtensions.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class CardElement;
class GameAccessors;
class GameModeSO;
class GameOverSO;
class ObelonElement;
class PlayerSO;
class PlayersControllerSO;
class ProgressElement;
class TarvoNetworkIDsManager;
class VictoryType;

// The current online match: its lobby id (empty for a local-network match) and whether this device
// hosts it.
class OnlineDataMatchSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "OnlineDataMatchSO";

  static void Describe(Zelmor::Engine::FieldList<OnlineDataMatchSO>& p_fields);

  const std::string& MatchID() const { return m_matchID; }
  bool IsHost() const { return m_isHost; }
  void UpdateData(std::string p_matchId, bool p_isHost) {
    m_matchID = std::move(p_matchId);
    m_isHost = p_isHost;
  }
  void Reset() { UpdateData(std::string(), false); }

 private:
  std::string m_matchID;
  bool m_isHost = false;
};

// Builds the end-of-match record: a text map whose key order is its wire order. Victory types and
// game modes become the texts of the two key tables (compared by asset, never by name); a kind with
// no entry becomes m_unknowStr.
class StatGameUtils : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "StatGameUtils";
  using Record = Zelmor::IO::OrderedStringMap;

  class GameOverKey {
   public:
    VictoryType* m_gameOverType = nullptr;
    std::string m_keyStr;

    static void Describe(Zelmor::Engine::FieldList<GameOverKey>& p_fields);
    VictoryType* GameOver() const { return m_gameOverType; }
    const std::string& KeyStr() const { return m_keyStr; }
  };
  class GameModeKey {
   public:
    GameModeSO* m_gameMode = nullptr;
    std::string m_keyStr;

    static void Describe(Zelmor::Engine::FieldList<GameModeKey>& p_fields);
    GameModeSO* GameMode() const { return m_gameMode; }
    const std::string& KeyStr() const { return m_keyStr; }
  };

  std::vector<GameOverKey> m_gameOverKeys;
  std::vector<GameModeKey> m_gameModeKeys;
  TarvoNetworkIDsManager* m_idManager = nullptr;
  // The two sides of the match; the recording player is its player side.
  PlayersControllerSO* m_playersControllerSO = nullptr;
  std::string m_unknowStr = "Unknow";

  static void Describe(Zelmor::Engine::FieldList<StatGameUtils>& p_fields);

  // The 20 keys of every record, in order. The first player is the players controller's; the
  // argument is the same player in every call.
  Record CreateDictionary(const GameModeSO* p_mode, const PlayerSO* p_player, const PlayerSO* p_winner,
                          const GameOverSO* p_gameOver, const GameAccessors* p_accessors, std::int32_t p_playerGold,
                          std::int32_t p_opponentGold, std::int32_t p_playerScore, std::int32_t p_opponentScore,
                          const PlayerSO* p_firstPlayer) const;
  // The 20 values as given, in key order.
  static Record CreateDictionary(const std::vector<std::string>& p_values);
  // Adds "player", "opponent", "isServer" and "matchID" in that order; false, and nothing added,
  // without a record.
  static bool AddMultiplayerData(Record* p_record, const std::string& p_player, const std::string& p_opponent,
                                 bool p_isHost, const std::string& p_matchID);

  // The per-mode counters of the server's answer, keyed by the victory texts the records carried;
  // none when a counter map is missing. The high score is not kept by the server: 0.
  static std::optional<GameModeStats> ConvertToGameModeStat(std::int32_t p_ties,
                                                            const std::optional<Zelmor::IO::StringIntMap>& p_victories,
                                                            const std::optional<Zelmor::IO::StringIntMap>& p_defeats);

  std::string GetGameModeStr(const GameModeSO* p_mode) const;
  std::string GameOverTypeStr(const VictoryType* p_type) const;
  // "Opponent" for the controller's opponent (tested first), "Player" for its player, else "None".
  std::string GetPlayerStr(const PlayerSO* p_player) const;
  // The byte ids of the elements that have one, each as three digits, joined by ';'.
  std::string CreateListIDs(const std::vector<CardElement*>* p_cards) const;
  std::string CreateListIDs(const std::vector<ProgressElement*>* p_tokens) const;
  // Only the monuments whose built state is p_built (built: a card is tucked under it).
  std::string CreateListIDs(const std::vector<ObelonElement*>* p_monuments, bool p_built) const;
  static std::string CreateStringIDs(const std::vector<std::uint8_t>& p_ids);
};

}  // namespace Tarvo
