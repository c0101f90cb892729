/*
 * Ties accounts to their game records: it supplies the record-building hooks of the authentication
 * and social roles, answers the avatar and Elo requests, and turns end-of-match values into new
 * ratings. Initialize loads the settings before it selects the store, RegisterProtocolDelegates
 * attaches hooks, events and handlers, and OnServerReady reads the K-factors. Requests and events
 * fetch the store through TarvoUserDatabase and stop when there is none. Because the store runs a
 * callback before the operation returns, results are collected in locals and the lambdas capture
 * by reference. Elo maps are copies, so a new rating reaches the store through SetUserElo in
 * StoreAndPush.
 */
#include "server/tarvo/TarvoUserServerRole.h"

#include <limits>

#include "networking/ProtocolFamilies.h"
#include "networking/payloads/PayloadHelpers.h"
#include "networking/payloads/UserExtension.h"
#include "server/ConfigSection.h"
#include "server/auth/AuthServerRole.h"
#include "server/database/StoreSelection.h"
#include "server/roles/SettingsServerRole.h"
#include "server/roles/SocialServerRole.h"
#include "server/stats/StatisticsServerRole.h"
#include "server/tarvo/NoDBTarvoUsersDatabase.h"

namespace Tarvo {

using Zelmor::LogLevel;
using Zelmor::IO::Guid;
using Zelmor::Networking::IncommingMessagePtr;
using Zelmor::Networking::ResponseStatus;
using Zelmor::Networking::ResultCallback;
using Zelmor::Networking::TarvoUserOperationResult;
using Zelmor::Networking::TarvoUserProtocol;
using Zelmor::Networking::PayloadHelpers::IsBlank;

namespace {

// The result code travels as the message body and the status is derived from it, so the two cannot
// disagree.
void Answer(const IncommingMessagePtr& p_message, TarvoUserOperationResult p_result) {
  p_message->Respond(Zelmor::Server::ServerRoleBehaviour::Code(p_result), ResultCallback(),
                     p_result == TarvoUserOperationResult::Success ? ResponseStatus::Success : ResponseStatus::Error);
}

// The answer to a store error.
TarvoUserOperationResult ResultOf(TarvoUsersDatabaseError p_error) {
  // Anything but UserNotFound becomes DatabaseError, Success included: callers also come here when
  // the store reported Success but gave no record.
  return p_error == TarvoUsersDatabaseError::UserNotFound ? TarvoUserOperationResult::UserNotFound
                                                          : TarvoUserOperationResult::DatabaseError;
}

// A stored 0 is returned as 0; the default stands in for a null map or an absent key, and the
// look-up adds no key to the map.
std::int32_t ValueOr(const EloMap* p_elo, const char* p_key, std::int32_t p_default) {
  if (p_elo == nullptr) return p_default;
  const auto found = p_elo->find(p_key);
  return found == p_elo->end() ? p_default : found->second;
}

// The range '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage return.
// Plain comparisons depend on no locale and accept negative char values, which std::isspace does
// not.
bool IsWhite(char p_char) { return p_char == ' ' || (p_char >= '\t' && p_char <= '\r'); }

}  // namespace

void TarvoUserServerRole::Describe(Zelmor::Engine::FieldList<TarvoUserServerRole>& p_fields) {
  Zelmor::Server::DescribeDatabaseDefaults(p_fields);
}

// Passed to LoadConfigSection as a callable, so the defaults are built when that call asks for
// them.
TarvoUsersSettings TarvoUserServerRole::DefaultSettings() const {
  TarvoUsersSettings settings;
  ApplyDatabaseDefaults(settings);
  return settings;
}

void TarvoUserServerRole::Initialize(Zelmor::Server::IServer& p_server) {
  ServerRoleBehaviour::Initialize(p_server);
  // A fresh EloSystem drops K-factors left by an earlier Initialize; the configured ones are read
  // later, in OnServerReady.
  m_tarvoEloSystem = EloSystem();
  m_settings =
      Zelmor::Server::LoadConfigSection<TarvoUsersSettings>(k_sectionName, [this] { return DefaultSettings(); });
  // These four roles are the ones KeptRole later fetches from the server, for the hooks, the match
  // statistics, the K-factor settings and the pushes.
  AddDependency<Zelmor::Server::AuthServerRole>();
  AddDependency<Zelmor::Server::SocialServerRole>();
  AddDependency<Zelmor::Server::StatisticsServerRole>();
  AddDependency<Zelmor::Server::SettingsServerRole>();
  // Select takes m_settings, so this must stay after the section is loaded.
  Zelmor::Server::StoreSelection::For<ITarvoUsersDatabase, NoDBTarvoUsersDatabase>(
      [this](LogLevel p_level, const Zelmor::Networking::LogTextProducer& p_text) { LogLine(p_level, p_text); }, true)
      .Select(m_settings);
}

// A missing role is logged by KeptRole and its hooks are skipped, while the message handlers below
// are still registered. The hooks and handlers hold this role's address, so the role must outlive
// their use.
void TarvoUserServerRole::RegisterProtocolDelegates() {
  if (Zelmor::Server::SocialServerRole* social = SocialRole()) {
    // Assignment replaces a hook set earlier, whereas the events below are added to with +=.
    social->CustomCreateSocialUserData = [this](const Zelmor::Networking::IAccountInfoData& p_account) {
      return CreateSocialUserData(p_account);
    };
  }
  if (Zelmor::Server::AuthServerRole* auth = AuthRole()) {
    auth->CustomCreateAccountInfoData = [this](const Zelmor::Server::IAuthData* p_account) {
      return CreateAccountInfoData(p_account);
    };
    auth->Registered += {this, &TarvoUserServerRole::HandleRegisterNewUser};
  }
  if (Zelmor::Server::StatisticsServerRole* statistics = StatisticsRole())
    statistics->onUpdatePlayerStats += {this, &TarvoUserServerRole::HandleUpdatePlayerStatistics};

  // The handlers are virtual and passed as member pointers, so a call through the pointer reaches
  // a derived class's override.
  const auto handle = [this](TarvoUserProtocol p_code,
                             void (TarvoUserServerRole::*p_handler)(const IncommingMessagePtr&)) {
    Server()->SetHandler(static_cast<std::int16_t>(p_code), Zelmor::Networking::MessageHandler(this, p_handler));
  };
  handle(TarvoUserProtocol::GetUserAvatar, &TarvoUserServerRole::HandleGetUserAvatar);
  handle(TarvoUserProtocol::SetUserAvatar, &TarvoUserServerRole::HandleSetUserAvatar);
  handle(TarvoUserProtocol::GetUserAvailableAvatars, &TarvoUserServerRole::HandleGetUserAvailableAvatars);
  handle(TarvoUserProtocol::GetUserElo, &TarvoUserServerRole::HandleGetUserElo);
  handle(TarvoUserProtocol::GetHiddenElo, &TarvoUserServerRole::HandleGetHiddenElo);
}

// The K-factors come from another role, so they are read here and not in Initialize, which has
// just declared that dependency.
void TarvoUserServerRole::OnServerReady() { UpdateEloSystem(); }

// p_kept is a reference to one of the role fields, so a role found here is stored in that field
// and later calls skip GetRole. While the field is null the look-up is tried again on each call,
// so an early miss is not final. p_name serves the log line alone.
template <class T>
T* TarvoUserServerRole::KeptRole(T*& p_kept, const char* p_name) {
  if (p_kept == nullptr && Server() != nullptr) p_kept = Server()->template GetRole<T>();
  if (p_kept == nullptr) {
    LogLine(LogLevel::Error,
            [p_name] { return std::string("Impossible de récupérer le role serveur ") + p_name + ". "; });
  }
  return p_kept;
}

Zelmor::Server::AuthServerRole* TarvoUserServerRole::AuthRole() { return KeptRole(m_authRole, "Authentification"); }
Zelmor::Server::SocialServerRole* TarvoUserServerRole::SocialRole() { return KeptRole(m_socialRole, "Social"); }
Zelmor::Server::StatisticsServerRole* TarvoUserServerRole::StatisticsRole() {
  return KeptRole(m_statisticsRole, "Statistics");
}
Zelmor::Server::SettingsServerRole* TarvoUserServerRole::SettingsRole() { return KeptRole(m_settingsRole, "Settings"); }

// The shared pointer keeps the store alive for the length of the caller's operation. Callers must
// test it for null.
std::shared_ptr<ITarvoUsersDatabase> TarvoUserServerRole::TarvoUserDatabase() {
  return m_database.Get([this] { LogLine(LogLevel::Error, [] { return std::string("Database manquante."); }); });
}

// ---- Elo map

std::int32_t TarvoUserServerRole::GetEloScore(const EloMap* p_elo, bool p_forceDefault) {
  // With p_forceDefault an unrated player counts as 1300, which the rating calculation needs as a
  // starting point. Without it he shows as 0, so a client can tell him from a player whose rating
  // really is 1300.
  return ValueOr(p_elo, DB_KEY_PlayerElo, p_forceDefault ? DEFAULT_ELO_SCORE : 0);
}

std::int32_t TarvoUserServerRole::GetEloMatchCount(const EloMap* p_elo) {
  return ValueOr(p_elo, DB_KEY_PlayerEloMatchCount, 0);
}

// Reads a missing maximum as 1300, unlike SetNewEloScore, which compares the new rating with 0 in
// that case.
std::int32_t TarvoUserServerRole::GetEloMaxScore(const EloMap* p_elo) {
  return ValueOr(p_elo, DB_KEY_PlayerEloMax, DEFAULT_ELO_SCORE);
}

// Changes the given map and stores nothing. With elo 1300, elomax 1350 and elocount 4, a new
// rating of 1320 gives 1320, 1350 and 5.
void TarvoUserServerRole::SetNewEloScore(EloMap& p_elo, std::int32_t p_rating) {
  // A missing maximum counts as 0: a first rated loss sets it to the new, lower rating.
  const std::int32_t highest = ValueOr(&p_elo, DB_KEY_PlayerEloMax, 0);
  const std::int32_t count = ValueOr(&p_elo, DB_KEY_PlayerEloMatchCount, 0);
  p_elo[DB_KEY_PlayerElo] = p_rating;
  p_elo[DB_KEY_PlayerEloMax] = std::max(highest, p_rating);
  // The sum is made unsigned because signed overflow is undefined: a count of 2147483647 wraps to
  // the lowest int32 instead.
  p_elo[DB_KEY_PlayerEloMatchCount] = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
}

// Trims white space, takes one sign, then requires digits up to the end: " -42 " gives -42, while
// "4 2", "+-4" and "1.5" are refused. On failure o_value is 0.
bool TarvoUserServerRole::TryParseInt32(std::string_view p_text, std::int32_t& o_value) {
  o_value = 0;
  std::size_t begin = 0;
  std::size_t end = p_text.size();
  while (begin < end && IsWhite(p_text[begin])) ++begin;
  while (end > begin && IsWhite(p_text[end - 1])) --end;
  bool negative = false;
  if (begin < end && (p_text[begin] == '+' || p_text[begin] == '-')) negative = p_text[begin++] == '-';
  // Refuses empty text, white space alone and a sign with nothing after it.
  if (begin == end) return false;
  std::int64_t value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = p_text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // Stopping here keeps the 64-bit value from overflowing on a long run of digits. One more than
    // the int32 maximum is let through because the sign is not applied yet: "-2147483648" is
    // valid.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
  }
  if (negative) value = -value;
  // With the sign applied the true range is tested: "2147483648" passed the loop and is refused
  // here.
  if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
    return false;
  o_value = static_cast<std::int32_t>(value);
  return true;
}

// Applies one setting through p_set. When the setting is missing, is no integer or is refused by
// the setter, the method falls through to the last log line, which prints the value in force
// through p_get.
void TarvoUserServerRole::ReadKFactor(const char* p_key, const char* p_line, std::int32_t (EloSystem::*p_get)() const,
                                      void (EloSystem::*p_set)(std::int32_t)) {
  Zelmor::Server::SettingsServerRole* settings = SettingsRole();
  std::string text;
  std::int32_t value = 0;
  if (settings != nullptr && settings->TryGetSetting(p_key, text) && TryParseInt32(text, value)) {
    // std::invalid_argument is how a setter refuses a value. Catching it here keeps a bad setting
    // from stopping the server's start and lets UpdateEloSystem go on to the next factor.
    try {
      (m_tarvoEloSystem.*p_set)(value);
      LogLine(LogLevel::Debug, [&] { return std::string(p_line) + " = " + std::to_string(value); });
      return;
    } catch (const std::invalid_argument& e) {
      LogLine(LogLevel::Warning, [&] { return std::string(p_key) + " = " + text + " refused: " + e.what(); });
    }
  }
  LogLine(LogLevel::Debug,
          [&] { return std::string("Default ") + p_line + " = " + std::to_string((m_tarvoEloSystem.*p_get)()); });
}

// Can be called again to pick up changed settings. A setting that has since been removed does not
// bring back the built-in value, as nothing here resets the EloSystem.
void TarvoUserServerRole::UpdateEloSystem() {
  LogLine(LogLevel::Debug, [] { return std::string("ELO SYSTEM UPDATING..."); });
  ReadKFactor(DB_KEY_kFactorMaxKey, "kFactorMax", &EloSystem::MaxKFactor, &EloSystem::SetMaxKFactor);
  ReadKFactor(DB_KEY_kFactorMinKey, "kFactorMin", &EloSystem::MinKFactor, &EloSystem::SetMinKFactor);
  ReadKFactor(DB_KEY_MatchesForMinKKey, "MatchesForMaxKKey", &EloSystem::MatchPlayedCapForMinKFactor,
              &EloSystem::SetMatchPlayedCapForMinKFactor);
}

// ---- Hooks and events

std::shared_ptr<ITarvoUserData> TarvoUserServerRole::RecordOf(const Guid& p_uuid, const std::string& p_username,
                                                              bool p_forSocial) {
  // Looks the record up and creates it on UserNotFound. p_forSocial changes the log lines, not the
  // result.
  const std::shared_ptr<ITarvoUsersDatabase> store = TarvoUserDatabase();
  if (!store) return nullptr;
  std::shared_ptr<ITarvoUserData> record;
  const TarvoUsersDatabaseError error = store->GetUserData(p_uuid, record);
  if (error == TarvoUsersDatabaseError::Success && record) {
    if (!p_forSocial)
      LogLine(LogLevel::Debug, [&] { return "Données Tarvo trouvée pour le compte tarvo pour " + p_username + "."; });
    return record;
  }
  // Creation is reserved for UserNotFound. Creating after another error could add a second record
  // for a user who has one.
  if (error != TarvoUsersDatabaseError::UserNotFound) {
    LogLine(LogLevel::Error, [&] {
      return std::string(p_forSocial ? "Echec de récupération des données sociales de tarvo pour "
                                     : "Echec de récupération des données de tarvo pour ") +
             p_username + ".";
    });
    return nullptr;
  }
  LogLine(LogLevel::Debug, [&] {
    return std::string(p_forSocial ? "Creation des donnees de tarvo pour "
                                   : "Aucune données Tarvo trouvée : Création des données pour ") +
           p_username + ".";
  });
  // The store hands back a record even when creation fails, so the error has to be tested as well
  // as the pointer.
  if (store->CreateUserData(p_uuid, record) != TarvoUsersDatabaseError::Success || !record) {
    LogLine(LogLevel::Error, [&] {
      return std::string(p_forSocial ? "Echec de création des données sociales de tarvo pour "
                                     : "Echec de création des données de tarvo pour ") +
             p_username + ".";
    });
    return nullptr;
  }
  if (!p_forSocial)
    LogLine(LogLevel::Trace,
            [&] { return "Création des données de compte de tarvo pour " + p_username + ". Success"; });
  return record;
}

// Without an account the result is a blank record; null is kept for a game record that could be
// neither read nor created, so the two cases must stay distinct.
TarvoUserServerRole::AccountInfoPtr TarvoUserServerRole::CreateAccountInfoData(
    const Zelmor::Server::IAuthData* p_account) {
  auto account = std::make_shared<Zelmor::Networking::TarvoAccountInfoData>();
  if (p_account == nullptr) return account;
  const std::shared_ptr<ITarvoUserData> record = RecordOf(p_account->UUID(), p_account->Username(), false);
  if (!record) return nullptr;
  Zelmor::Server::CopyAccountFields(*p_account, *account);
  account->avatarID = record->Avatar();
  // Not forced to the default: an account without a rating is sent with 0, not 1300.
  account->eloScore = GetEloScore(&record->Elo(), false);
  return account;
}

// Same path as CreateAccountInfoData, but the social fields are copied one by one from the account
// record.
TarvoUserServerRole::SocialUserPtr TarvoUserServerRole::CreateSocialUserData(
    const Zelmor::Networking::IAccountInfoData& p_account) {
  const std::shared_ptr<ITarvoUserData> record = RecordOf(p_account.UserUUID(), p_account.Username(), true);
  if (!record) return nullptr;
  auto user = std::make_shared<Zelmor::Networking::TarvoSocialUserData>();
  user->SetUsername(p_account.Username());
  user->SetUuid(p_account.UserUUID());
  user->SetStatus(p_account.Status());
  user->avatarID = record->Avatar();
  user->eloScore = GetEloScore(&record->Elo(), false);
  return user;
}

void TarvoUserServerRole::HandleRegisterNewUser(const Zelmor::Networking::PeerPtr&, const AccountInfoPtr& p_account) {
  if (!p_account) return;
  const Guid uuid = p_account->UserUUID();
  LogLine(LogLevel::Debug, [&] { return "Création des données du compte pour Tarvo... " + uuid.ToString(); });
  const std::shared_ptr<ITarvoUsersDatabase> store = TarvoUserDatabase();
  if (!store) return;
  // Capturing uuid by reference holds because the store calls back before CreateUserData returns.
  // The record itself is not needed here, just the result.
  store->CreateUserData(uuid, [&](const std::shared_ptr<ITarvoUserData>&, TarvoUsersDatabaseError p_error) {
    if (p_error == TarvoUsersDatabaseError::Success) {
      LogLine(LogLevel::Debug, [&] { return "Données Tarvo créées pour le joueur " + uuid.ToString(); });
    } else {
      LogLine(LogLevel::Error, [] { return std::string("Echec de création des données"); });
    }
  });
}

// Reports a missing store as Failed through the callback, so callers handle one kind of failure.
// The callback may be empty, hence the test before the call.
void TarvoUserServerRole::GetPlayerElo(const Guid& p_uuid, const EloCallback& p_callback) {
  const std::shared_ptr<ITarvoUsersDatabase> store = TarvoUserDatabase();
  if (!store) {
    if (p_callback) p_callback(nullptr, TarvoUsersDatabaseError::Failed);
    return;
  }
  store->GetUserElo(p_uuid, p_callback);
}

// The steps run in a fixed order: check the values, settle the opponent, claim the match, count
// the statistics, then rate. A claim refused as a repeat must end the method before the last two,
// or a match would count twice.
void TarvoUserServerRole::HandleUpdatePlayerStatistics(const Guid& p_player, const Guid& p_opponent,
                                                       const Zelmor::IO::StringMap& p_values) {
  // A blank value is refused like a missing key; the log line tells them apart.
  const auto read = [&](const char* p_key, std::string& o_value) {
    const auto found = p_values.find(p_key);
    if (found == p_values.end() || IsBlank(found->second)) {
      const bool missing = found == p_values.end();
      LogLine(LogLevel::Error, [&] {
        return std::string("UpdatePlayerStats -> ") + p_key + (missing ? " key is missing." : " key is empty.");
      });
      return false;
    }
    o_value = found->second;
    return true;
  };
  std::string gameType;
  std::string gameOverType;
  std::string winner;
  // The || chain stops at the first bad key, so one line is logged however many are wrong, and
  // nothing has been claimed or counted yet.
  if (!read("gameType", gameType) || !read("gameOverType", gameOverType) || !read("winner", winner)) return;
  const bool playerWin = winner == "Player";
  // A winner text other than "Player" or "Opponent" leaves both flags false, which is rated as a
  // tie below.
  const bool opponentWin = !playerWin && winner == "Opponent";

  // A record that names the sender himself has no opponent: it would count a win and a defeat for one
  // account and rate it against itself.
  Guid opponent = p_opponent;
  if (opponent == p_player) {
    LogLine(LogLevel::Debug, [&] { return "UpdatePlayerStats -> " + p_player.ToString() + " named himself."; });
    opponent = Guid();
  }
  // Both devices send a record of a tie, and a record may come twice: one match of a pair counts once.
  if (!opponent.IsEmpty()) {
    // A record without a usable match id skips the claim and is counted as it comes. So does one
    // without an opponent, since the claim is made for a pair.
    const auto matchId = p_values.find(k_matchIdKey);
    if (matchId != p_values.end() && !IsBlank(matchId->second) &&
        !m_matchKeys.TryClaim(matchId->second, p_player, opponent)) {
      LogLine(LogLevel::Debug, [&] {
        return "UpdatePlayerStats -> match '" + matchId->second + "' of " + p_player.ToString() + " and " +
               opponent.ToString() + " already counted.";
      });
      return;
    }
  }

  Zelmor::Server::StatisticsServerRole* statistics = StatisticsRole();
  if (statistics == nullptr) return;
  statistics->UpdatePlayerStats(p_player, opponent, playerWin, opponentWin, gameType, gameOverType);
  // Statistics have been updated for whatever game type came in; from here on just quick matches
  // go further.
  if (gameType != c_quickMatchStr) return;
  if (opponent.IsEmpty()) {
    LogLine(LogLevel::Debug, [] { return std::string("UpdatePlayerStats -> no opponent account: not rated."); });
    return;
  }
  const EloSystem::GameOutcome outcome = playerWin     ? EloSystem::GameOutcome::Win
                                         : opponentWin ? EloSystem::GameOutcome::Loss
                                                       : EloSystem::GameOutcome::Tie;
  // Filled by the callback before GetPlayerElo returns, so it can be tested right after the call.
  // It stays null on an error.
  std::shared_ptr<EloMap> playerElo;
  GetPlayerElo(p_player, [&](std::shared_ptr<EloMap> p_elo, TarvoUsersDatabaseError p_error) {
    if (p_error == TarvoUsersDatabaseError::Success) playerElo = std::move(p_elo);
  });
  // Without the sender's own map there is nothing to update, so rating stops. A missing opponent
  // map does not stop it: the opponent then counts as 1300 with 0 matches and his record is left
  // alone.
  if (!playerElo) {
    LogLine(LogLevel::Error,
            [] { return std::string("UpdatePlayerStats -> Impossible de récupérer le elo du joueur."); });
    return;
  }
  std::shared_ptr<EloMap> opponentElo;
  GetPlayerElo(opponent, [&](std::shared_ptr<EloMap> p_elo, TarvoUsersDatabaseError p_error) {
    if (p_error == TarvoUsersDatabaseError::Success) opponentElo = std::move(p_elo);
  });
  if (!opponentElo) {
    LogLine(LogLevel::Error, [&] {
      return "UpdatePlayerStats -> Impossible de récupérer le elo de l'opposant " + opponent.ToString() + ".";
    });
  }
  UpdateEloScore(p_player, opponent, *playerElo, opponentElo.get(), outcome);
}

void TarvoUserServerRole::UpdateEloScore(const Guid& p_player, const Guid& p_opponent, EloMap& p_playerElo,
                                         EloMap* p_opponentElo, EloSystem::GameOutcome p_outcome) {
  // The ratings are not const because CalculateELO replaces them with the new ones. The match
  // counts are read first, since SetNewEloScore raises them and the calculation takes the counts
  // before this match.
  std::int32_t playerRating = GetEloScore(&p_playerElo, true);
  const std::int32_t playerGames = GetEloMatchCount(&p_playerElo);
  std::int32_t opponentRating = p_opponentElo ? GetEloScore(p_opponentElo, true) : DEFAULT_ELO_SCORE;
  const std::int32_t opponentGames = p_opponentElo ? GetEloMatchCount(p_opponentElo) : 0;
  m_tarvoEloSystem.CalculateELO(playerRating, opponentRating, playerGames, opponentGames, p_outcome);
  // Both maps are updated before either is stored, so both sides carry the result of the same
  // calculation.
  SetNewEloScore(p_playerElo, playerRating);
  if (p_opponentElo) SetNewEloScore(*p_opponentElo, opponentRating);
  StoreAndPush(p_player, p_playerElo, playerRating);
  if (p_opponentElo && !p_opponent.IsEmpty()) StoreAndPush(p_opponent, *p_opponentElo, opponentRating);
}

void TarvoUserServerRole::StoreAndPush(const Guid& p_uuid, const EloMap& p_elo, std::int32_t p_rating) {
  const std::shared_ptr<ITarvoUsersDatabase> store = TarvoUserDatabase();
  if (!store) return;
  store->SetUserElo(p_uuid, p_elo, [&](TarvoUsersDatabaseError p_error) {
    if (p_error != TarvoUsersDatabaseError::Success) {
      LogLine(LogLevel::Error, [&] {
        return "UpdatePlayerStats -> SetUserElo " + p_uuid.ToString() + " -> " + ToString(p_error) + ".";
      });
    }
    // A player who is not logged in gets no message; he sees his rating the next time a record or
    // answer is built from the store.
    Zelmor::Server::AuthServerRole* auth = AuthRole();
    std::shared_ptr<Zelmor::Networking::IUserExtension> user;
    if (auth == nullptr || !auth->TryGetLoggedInUser(p_uuid, user) || !user) return;
    const Zelmor::Networking::PeerPtr peer = user->Peer();
    if (!peer) return;
    peer->SendMessage(
        Zelmor::Networking::Message::Create(static_cast<std::int16_t>(TarvoUserProtocol::EloScoreUpdated), p_rating),
        Zelmor::Networking::DeliveryType::Reliable, ResultCallback());
  });
}

// ---- 550 to 554

bool TarvoUserServerRole::AskedRecord(const IncommingMessagePtr& p_message, std::shared_ptr<ITarvoUserData>& o_record) {
  // The checks go from login to message body to store, so a sender without a session gets
  // NotLogged whatever his message holds. On false the handler must return without answering.
  if (AuthRole() == nullptr) return false;
  std::shared_ptr<Zelmor::Networking::IUserExtension> user;
  if (!TryGetExtension(p_message, Code(TarvoUserOperationResult::NotLogged), user)) return false;
  Zelmor::Networking::GetTarvoUserData request;
  if (!TryGetMessageData(p_message, Code(TarvoUserOperationResult::InvalidData), request)) return false;
  const std::shared_ptr<ITarvoUsersDatabase> store = TarvoUserDatabase();
  if (!store) {
    Answer(p_message, TarvoUserOperationResult::DatabaseError);
    return false;
  }
  // The GUID comes from the request, so it may name a user other than the sender.
  const TarvoUsersDatabaseError error = store->GetUserData(request.uuid, o_record);
  if (error != TarvoUsersDatabaseError::Success || !o_record) {
    Answer(p_message, ResultOf(error));
    return false;
  }
  return true;
}

void TarvoUserServerRole::HandleGetUserAvatar(const IncommingMessagePtr& p_message) {
  std::shared_ptr<ITarvoUserData> record;
  if (!AskedRecord(p_message, record)) return;
  p_message->Respond(record->Avatar(), ResultCallback(), ResponseStatus::Success);
}

// The list holds the granted avatars, so a player with none gets Success and an empty list.
void TarvoUserServerRole::HandleGetUserAvailableAvatars(const IncommingMessagePtr& p_message) {
  std::shared_ptr<ITarvoUserData> record;
  if (!AskedRecord(p_message, record)) return;
  Zelmor::Networking::TarvoUserAvatarsData answer;
  answer.availableAvatars = record->AvailableAvatars();
  LogLine(LogLevel::Trace, [&answer] { return answer.ToString(); });
  p_message->Respond(answer, ResultCallback(), ResponseStatus::Success);
}

void TarvoUserServerRole::HandleGetUserElo(const IncommingMessagePtr& p_message) {
  std::shared_ptr<ITarvoUserData> record;
  if (!AskedRecord(p_message, record)) return;
  // An unrated user is answered with 0, as in the account and social records.
  p_message->Respond(GetEloScore(&record->Elo(), false), ResultCallback(), ResponseStatus::Success);
}

void TarvoUserServerRole::HandleGetHiddenElo(const IncommingMessagePtr& p_message) {
  std::shared_ptr<ITarvoUserData> record;
  if (!AskedRecord(p_message, record)) return;
  std::int32_t hidden = 0;
  // A missing key is an error and not 0, so the client can tell it from a stored 0.
  if (!record->TryGetEloValue(DB_KEY_PlayerHiddenElo, hidden)) {
    Answer(p_message, TarvoUserOperationResult::UnknownError);
    return;
  }
  p_message->Respond(hidden, ResultCallback(), ResponseStatus::Success);
}

void TarvoUserServerRole::HandleSetUserAvatar(const IncommingMessagePtr& p_message) {
  if (AuthRole() == nullptr) return;
  std::shared_ptr<Zelmor::Networking::IUserExtension> user;
  if (!TryGetExtension(p_message, Code(TarvoUserOperationResult::NotLogged), user)) return;
  // No body is avatar 0; a body too short for an int32 is refused.
  if (p_message->Data() && !p_message->Data()->empty() && p_message->Data()->size() < 4) {
    Answer(p_message, TarvoUserOperationResult::InvalidData);
    return;
  }
  const std::int32_t avatar = p_message->AsInt();
  const std::shared_ptr<ITarvoUsersDatabase> store = TarvoUserDatabase();
  if (!store) {
    Answer(p_message, TarvoUserOperationResult::DatabaseError);
    return;
  }
  // Always the sender's own record.
  const Guid uuid = user->UUID();
  // Standard ids skip the look-up: 999 goes straight to the store, while 1000 must be in the
  // sender's granted list.
  if (avatar >= k_firstGrantedAvatar) {
    std::shared_ptr<ITarvoUserData> record;
    const TarvoUsersDatabaseError error = store->GetUserData(uuid, record);
    if (error != TarvoUsersDatabaseError::Success || !record) {
      Answer(p_message, ResultOf(error));
      return;
    }
    // The reference points into the record, which stays alive through the shared pointer for the
    // length of this block.
    const std::vector<std::int32_t>& granted = record->AvailableAvatars();
    if (std::find(granted.begin(), granted.end(), avatar) == granted.end()) {
      Answer(p_message, TarvoUserOperationResult::InvalidData);
      return;
    }
  }
  // The store reports a missing record as Failed here, which is answered as DatabaseError. For a
  // granted avatar the look-up above has already answered UserNotFound in that case.
  store->SetUserAvatar(uuid, avatar, [&](TarvoUsersDatabaseError p_error) {
    Answer(p_message,
           p_error == TarvoUsersDatabaseError::Success ? TarvoUserOperationResult::Success : ResultOf(p_error));
  });
}

}  // namespace Tarvo
