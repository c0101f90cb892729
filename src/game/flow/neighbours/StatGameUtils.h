#pragma once

// The end-of-match statistics record that the online play sends to the server, and the online match
// data it reads. The online features complete the sending side.

#include <map>
#include <string>

#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class GameAccessors;
class GameModeSO;
class GameOverSO;
class PlayerSO;
class PlayersControllerSO;
class TarvoNetworkIDsManager;

// The current online match: its id and whether this device hosts it.
class OnlineDataMatchSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "OnlineDataMatchSO";

  std::string m_matchID;
  bool m_isHost = false;

  static void Describe(Zelmor::Engine::FieldList<OnlineDataMatchSO>& p_fields);
};

class StatGameUtils : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "StatGameUtils";
  using Record = std::map<std::string, std::string>;

  // The match players (the first player written is theirs) and the byte-id table of the elements.
  PlayersControllerSO* m_playersCtrl = nullptr;
  TarvoNetworkIDsManager* m_networkIDs = nullptr;

  static void Describe(Zelmor::Engine::FieldList<StatGameUtils>& p_fields);

  // The record's 20 keys; element lists are their byte ids, comma-separated. p_firstPlayer is not
  // read: the first player is the one of m_playersCtrl.
  Record CreateDictionary(const GameModeSO* p_mode, const PlayerSO* p_player, const PlayerSO* p_winner,
                          const GameOverSO* p_gameOver, const GameAccessors* p_accessors, int p_playerGold,
                          int p_opponentGold, int p_playerScore, int p_opponentScore,
                          const PlayerSO* p_firstPlayer) const;
  // Adds "player", "opponent", "isServer" and "matchID"; false without a record.
  static bool AddMultiplayerData(Record* p_record, const std::string& p_player, const std::string& p_opponent,
                                 bool p_isHost, const std::string& p_matchID);
};

}  // namespace Tarvo
