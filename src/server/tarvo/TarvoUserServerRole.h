#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/Guid.h"
#include "io/SerializationExtensions.h"
#include "networking/payloads/AccountInfoData.h"
#include "networking/payloads/SocialUserData.h"
#include "networking/payloads/TarvoUserData.h"
#include "platform/engine/Clock.h"
#include "rating/EloSystem.h"
#include "server/ServerRoleBehaviour.h"
#include "server/database/DatabaseSettings.h"
#include "server/database/DatabaseUtility.h"
#include "server/stats/MatchResultKeys.h"
#include "server/tarvo/ITarvoUsersDatabase.h"

namespace Zelmor::Server {
class AuthServerRole;
class IAuthData;
class SettingsServerRole;
class SocialServerRole;
class StatisticsServerRole;
}  // namespace Zelmor::Server

namespace Tarvo {

struct TarvoUsersSettings : Zelmor::Server::DatabaseSettings {
  static void Describe(Zelmor::Engine::FieldList<TarvoUsersSettings>& p_fields) {
    Zelmor::Server::DescribeDatabaseFields(p_fields, "Configuration tarvo users DB.(nodb, mongo)");
  }
};

// The game's own data about each account: the avatar shown, the avatars granted, the Elo rating.
// It builds the account and social records the framework roles send (with avatar and rating, and
// a game user record for an account that lacks one), creates the record of a new account, answers
// 550 to 554, and after each end-of-match record has the statistics role count the result and, for
// quick matches against a real opponent, rates both players and pushes 555 to them.
class TarvoUserServerRole : public Zelmor::Server::ServerRoleBehaviour, public Zelmor::Server::DatabaseDefaults {
 public:
  static constexpr const char* k_tag = "TarvoUser";
  static constexpr const char* k_sectionName = "TarvoUsersSettings";

  static constexpr std::int32_t DEFAULT_ELO_SCORE = 1300;
  static constexpr const char* c_quickMatchStr = "quickmatch";
  static constexpr const char* DB_KEY_PlayerElo = "elo";
  static constexpr const char* DB_KEY_PlayerEloMax = "elomax";
  static constexpr const char* DB_KEY_PlayerEloMatchCount = "elocount";
  static constexpr const char* DB_KEY_PlayerHiddenElo = "hiden";
  static constexpr const char* DB_KEY_kFactorMaxKey = "kFactorMax";
  static constexpr const char* DB_KEY_kFactorMinKey = "kFactorMin";
  static constexpr const char* DB_KEY_MatchesForMinKKey = "MinKFactorMatches";
  // Avatars from this id up must have been granted to the player.
  static constexpr std::int32_t k_firstGrantedAvatar = 1000;
  // The online match id of an end-of-match record.
  static constexpr const char* k_matchIdKey = "matchID";

  using AccountInfoPtr = std::shared_ptr<Zelmor::Networking::IAccountInfoData>;
  using SocialUserPtr = std::shared_ptr<Zelmor::Networking::ISocialUserData>;
  using EloCallback = std::function<void(std::shared_ptr<EloMap>, TarvoUsersDatabaseError)>;

  static void Describe(Zelmor::Engine::FieldList<TarvoUserServerRole>& p_fields);

  std::string RoleName() const override { return "TarvoUser"; }
  void Initialize(Zelmor::Server::IServer& p_server) override;
  void OnServerReady() override;

  const TarvoUsersSettings& Settings() const { return m_settings; }
  const EloSystem& TarvoEloSystem() const { return m_tarvoEloSystem; }
  // The clock that ages the keys of counted matches (the process's steady clock unless a test sets one).
  void SetMatchKeyClock(const Zelmor::Engine::IClock* p_clock) { m_matchKeys.SetClock(p_clock); }

  // The hooks of the authentication and social roles; none when the game user record can be neither
  // read nor created.
  AccountInfoPtr CreateAccountInfoData(const Zelmor::Server::IAuthData* p_account);
  SocialUserPtr CreateSocialUserData(const Zelmor::Networking::IAccountInfoData& p_account);
  // A new account's game user record.
  void HandleRegisterNewUser(const Zelmor::Networking::PeerPtr& p_peer, const AccountInfoPtr& p_account);
  // One stored end-of-match record of p_player (the opponent is the empty GUID when the record names
  // no known account).
  void HandleUpdatePlayerStatistics(const Zelmor::IO::Guid& p_player, const Zelmor::IO::Guid& p_opponent,
                                    const Zelmor::IO::StringMap& p_values);
  void GetPlayerElo(const Zelmor::IO::Guid& p_uuid, const EloCallback& p_callback);
  // Reads the K-factor values from the settings role.
  void UpdateEloSystem();

  // The Elo map's values (the map may be missing).
  static std::int32_t GetEloScore(const EloMap* p_elo, bool p_forceDefault);
  static std::int32_t GetEloMatchCount(const EloMap* p_elo);
  static std::int32_t GetEloMaxScore(const EloMap* p_elo);
  static void SetNewEloScore(EloMap& p_elo, std::int32_t p_rating);
  // A decimal 32-bit integer with optional surrounding white space and a leading sign.
  static bool TryParseInt32(std::string_view p_text, std::int32_t& o_value);

  // Kept once found; none (logged) while there is none.
  Zelmor::Server::AuthServerRole* AuthRole();
  Zelmor::Server::SocialServerRole* SocialRole();
  Zelmor::Server::StatisticsServerRole* StatisticsRole();
  Zelmor::Server::SettingsServerRole* SettingsRole();
  std::shared_ptr<ITarvoUsersDatabase> TarvoUserDatabase();

 protected:
  void RegisterProtocolDelegates() override;
  virtual void HandleGetUserAvatar(const Zelmor::Networking::IncommingMessagePtr& p_message);
  virtual void HandleSetUserAvatar(const Zelmor::Networking::IncommingMessagePtr& p_message);
  virtual void HandleGetUserAvailableAvatars(const Zelmor::Networking::IncommingMessagePtr& p_message);
  virtual void HandleGetUserElo(const Zelmor::Networking::IncommingMessagePtr& p_message);
  virtual void HandleGetHiddenElo(const Zelmor::Networking::IncommingMessagePtr& p_message);

 private:
  TarvoUsersSettings DefaultSettings() const;
  void LogLine(Zelmor::LogLevel p_level, const Zelmor::Networking::LogTextProducer& p_text) {
    Log(p_level, k_tag, p_text);
  }
  template <class T>
  T* KeptRole(T*& p_kept, const char* p_name);
  // The game user record of the account, created when it has none; none (logged) on a store error.
  std::shared_ptr<ITarvoUserData> RecordOf(const Zelmor::IO::Guid& p_uuid, const std::string& p_username,
                                           bool p_forSocial);
  // The common start of 550, 552, 553 and 554: the asked user's record, or the answer already sent.
  bool AskedRecord(const Zelmor::Networking::IncommingMessagePtr& p_message, std::shared_ptr<ITarvoUserData>& o_record);
  // The rating of a player by his Elo map, the opponent's map none without one.
  void UpdateEloScore(const Zelmor::IO::Guid& p_player, const Zelmor::IO::Guid& p_opponent, EloMap& p_playerElo,
                      EloMap* p_opponentElo, EloSystem::GameOutcome p_outcome);
  // Stores the map, then pushes 555 with the rating to the user when he is logged in.
  void StoreAndPush(const Zelmor::IO::Guid& p_uuid, const EloMap& p_elo, std::int32_t p_rating);
  void ReadKFactor(const char* p_key, const char* p_line, std::int32_t (EloSystem::*p_get)() const,
                   void (EloSystem::*p_set)(std::int32_t));

  TarvoUsersSettings m_settings;
  EloSystem m_tarvoEloSystem;
  Zelmor::Server::MatchResultKeys m_matchKeys;
  Zelmor::Server::AuthServerRole* m_authRole = nullptr;
  Zelmor::Server::SocialServerRole* m_socialRole = nullptr;
  Zelmor::Server::StatisticsServerRole* m_statisticsRole = nullptr;
  Zelmor::Server::SettingsServerRole* m_settingsRole = nullptr;
  Zelmor::Server::KeptStore<ITarvoUsersDatabase> m_database;
};

}  // namespace Tarvo
