/*
 * Answers players' requests about Sarnic user records and plugs the same records into log-in and
 * registration. A request passes its gates in a fixed order: log-in, body, store, then the user's
 * record where one is needed. The helper that stops a request also sends the answer, except when
 * the authentication role is missing, so a handler that gets false or null just returns.
 * Initialize selects the store from the settings; the store and the authentication role are then
 * looked up when first needed and shared by all paths.
 */
#include "server/family/SarnicUserServerRole.h"

#include <algorithm>
#include <array>

#include "io/IOExceptions.h"
#include "networking/ProtocolFamilies.h"
#include "networking/payloads/EnumText.h"
#include "server/ConfigSection.h"
#include "server/database/StoreSelection.h"

namespace Zelmor::Server {

using Networking::IncommingMessagePtr;
using Networking::ResponseStatus;
using Networking::ResultCallback;
using Networking::SarnicUserOperationResult;
using Result = SarnicUserOperationResult;

namespace {

// Kept in the order of the enum's values, 0 to 4, so that value 3 reads "UserNotFound". A value
// added to the enum needs its name at the same position here.
constexpr std::array<const char*, 5> k_storeResultNames = {"Success", "Failed", "DataBaseException", "UserNotFound",
                                                           "NotImplemented"};

// The body carries the exact result code, while the status only separates Success from everything
// else. UserNotFound and DatabaseError both go out with status Error and differ only in the body.
void Answer(const IncommingMessagePtr& p_message, Result p_result) {
  p_message->Respond(ServerRoleBehaviour::Code(p_result), ResultCallback(),
                     p_result == Result::Success ? ResponseStatus::Success : ResponseStatus::Error);
}

}  // namespace

std::string ToString(SarnicUsersDatabaseError p_value) { return Networking::EnumText(p_value, k_storeResultNames); }

void SarnicUserServerRole::Describe(Engine::FieldList<SarnicUserServerRole>& p_fields) {
  DescribeDatabaseDefaults(p_fields);
}

SarnicUsersSettings SarnicUserServerRole::DefaultSettings() const {
  SarnicUsersSettings settings;
  ApplyDatabaseDefaults(settings);
  return settings;
}

// The settings are loaded before the store is selected, because Select reads them. The role's own
// database defaults serve as the section's default values.
void SarnicUserServerRole::Initialize(IServer& p_server) {
  ServerRoleBehaviour::Initialize(p_server);
  m_settings = LoadConfigSection<SarnicUsersSettings>(k_sectionName, [this] { return DefaultSettings(); });
  AddDependency<AuthServerRole>();
  StoreSelection::MongoOnly<ISarnicUsersDatabase>(
      [this](LogLevel p_level, const Networking::LogTextProducer& p_text) { OwnLog(p_level, p_text); },
      "Aucune base de données utilisable pour le module Sarnic User")
      .Select(m_settings);
}

// Without the authentication role the two account hooks are skipped, yet the four message handlers
// are still set; their requests then stop in Start.
void SarnicUserServerRole::RegisterProtocolDelegates() {
  if (AuthServerRole* auth = AuthRole()) {
    // Assigned rather than added, so it replaces a hook set earlier. The lambda holds a bare
    // pointer to this role, which must live as long as the hook can be called.
    auth->CustomCreateAccountInfoData = [this](const IAuthData* p_account) { return CreateAccountInfoData(p_account); };
    using Listener = decltype(auth->Registered)::DelegateType;
    auth->Registered.Add(Listener(this, &SarnicUserServerRole::HandleRegisterNewUser));
  }
  const auto code = [](Networking::SarnicUserProtocol p_code) { return static_cast<std::int16_t>(p_code); };
  using Handler = Networking::MessageHandler;
  using P = Networking::SarnicUserProtocol;
  Server()->SetHandler(code(P::GetUserAvatar), Handler(this, &SarnicUserServerRole::HandleGetUserAvatar));
  Server()->SetHandler(code(P::SetUserAvatar), Handler(this, &SarnicUserServerRole::HandleSetUserAvatar));
  Server()->SetHandler(code(P::SetCurrentGame), Handler(this, &SarnicUserServerRole::HandleSetCurrentGame));
  Server()->SetHandler(code(P::GetUserAvailableAvatars),
                       Handler(this, &SarnicUserServerRole::HandleGetUserAvailableAvatars));
}

std::shared_ptr<ISarnicUsersDatabase> SarnicUserServerRole::UsersDatabase() {
  return m_database.Get([this] { OwnLog(LogLevel::Error, [] { return std::string("Database manquante."); }); });
}

// A failed lookup is not remembered: each later call tries again, and logs again, until the role
// is found. The Server() test covers calls made before the role has a host.
AuthServerRole* SarnicUserServerRole::AuthRole() {
  if (m_authRole == nullptr && Server() != nullptr) m_authRole = Server()->GetRole<AuthServerRole>();
  if (m_authRole == nullptr) {
    OwnLog(LogLevel::Error, [] { return std::string("Impossible de récupérer le role serveur Authentification. "); });
  }
  return m_authRole;
}

AuthServerRole::AccountInfoPtr SarnicUserServerRole::CreateAccountInfoData(const IAuthData* p_account) {
  // Tested before the store is asked for, so a blank record can be had even when there is no
  // store.
  if (p_account == nullptr) return std::make_shared<Networking::SarnicAccountInfoData>();
  const std::shared_ptr<ISarnicUsersDatabase> store = UsersDatabase();
  if (!store) return nullptr;
  const std::string prefix = "[" + RoleName() + "] ";
  const std::string& name = p_account->Username();
  ISarnicUsersDatabase::UserPtr user;
  SarnicUsersDatabaseError result = store->GetUserData(p_account->UUID(), user);
  // An account can lack a user record, for instance when its creation at registration failed, so
  // it is made here on demand. Any other error must not lead to a creation, since the record may
  // well exist.
  if (result == SarnicUsersDatabaseError::UserNotFound) {
    OwnLog(LogLevel::Debug, [&] { return prefix + "Création des données de compte sarnic pour " + name + "."; });
    result = store->CreateUserData(p_account->UUID(), user);
    // The result decides, not the pointer: the store hands back a record object even when the
    // creation failed.
    if (result != SarnicUsersDatabaseError::Success) {
      OwnLog(LogLevel::Error, [&] { return prefix + "Echec de création des données de sarnic pour " + name + "."; });
      return nullptr;
    }
    OwnLog(LogLevel::Trace,
           [&] { return prefix + "Création des données de compte de sarnic pour " + name + ". Success"; });
  } else if (result != SarnicUsersDatabaseError::Success) {
    OwnLog(LogLevel::Error, [&] { return prefix + "Echec de récupération des données de sarnic pour " + name + "."; });
    return nullptr;
  }
  if (!user) return nullptr;
  auto account = std::make_shared<Networking::SarnicAccountInfoData>();
  CopyAccountFields(*p_account, *account);
  // The user's own values are added to the copied account fields. For a record just created they
  // are avatar 0 and no current game.
  account->SetAvatarID(user->Avatar());
  account->SetCurrentGame(user->CurrentGame());
  return account;
}

// A failure here is only logged and does not undo the registration; CreateAccountInfoData tries
// again when it finds no record.
void SarnicUserServerRole::HandleRegisterNewUser(const Networking::PeerPtr&,
                                                 const AuthServerRole::AccountInfoPtr& p_account) {
  const std::shared_ptr<ISarnicUsersDatabase> store = UsersDatabase();
  if (!store || !p_account) return;
  const IO::Guid uuid = p_account->UserUUID();
  // Capturing locals by reference is sound only because the store runs the callback before
  // CreateUserData returns. A store that answered later would need copies.
  store->CreateUserData(uuid, [&](const ISarnicUsersDatabase::UserPtr&, SarnicUsersDatabaseError p_result) {
    if (p_result == SarnicUsersDatabaseError::Success) {
      OwnLog(LogLevel::Debug, [&] {
        return "[" + RoleName() + "] Création des données du compte pour Sarnic. (#" + uuid.ToString() + ")";
      });
    } else {
      OwnLog(LogLevel::Error,
             [&] { return "[" + RoleName() + "] Echec de création des données du compte pour Sarnic."; });
    }
  });
}

// o_user may be used only after true. The code passed to TryGetExtension is the answer for a peer
// that is not logged in.
bool SarnicUserServerRole::Start(const IncommingMessagePtr& p_message, AuthServerRole::UserExtensionPtr& o_user) {
  if (AuthRole() == nullptr) return false;
  return TryGetExtension(p_message, Code(Result::NotLogged), o_user);
}

std::shared_ptr<ISarnicUsersDatabase> SarnicUserServerRole::StoreOrAnswer(const IncommingMessagePtr& p_message) {
  std::shared_ptr<ISarnicUsersDatabase> store = UsersDatabase();
  if (!store) Answer(p_message, Result::DatabaseError);
  return store;
}

// Failed, DataBaseException and NotImplemented all reach the client as DatabaseError; only
// UserNotFound keeps its own code.
void SarnicUserServerRole::AnswerWrite(const IncommingMessagePtr& p_message, SarnicUsersDatabaseError p_result) {
  Answer(p_message, p_result == SarnicUsersDatabaseError::Success        ? Result::Success
                    : p_result == SarnicUsersDatabaseError::UserNotFound ? Result::UserNotFound
                                                                         : Result::DatabaseError);
}

ISarnicUsersDatabase::UserPtr SarnicUserServerRole::UserOrAnswer(const IncommingMessagePtr& p_message,
                                                                 ISarnicUsersDatabase& p_store,
                                                                 const IO::Guid& p_user) {
  ISarnicUsersDatabase::UserPtr record;
  const SarnicUsersDatabaseError found = p_store.GetUserData(p_user, record);
  if (found == SarnicUsersDatabaseError::UserNotFound) {
    Answer(p_message, Result::UserNotFound);
    return nullptr;
  }
  // Success without a record object also counts as a database error, so callers can use a non-null
  // result without further tests.
  if (found != SarnicUsersDatabaseError::Success || !record) {
    Answer(p_message, Result::DatabaseError);
    return nullptr;
  }
  return record;
}

// Log-in is checked before the body is read, so a peer that is not logged in gets NotLogged even
// for a malformed body. The extension serves only as that gate; the lookup uses the id from the
// body.
ISarnicUsersDatabase::UserPtr SarnicUserServerRole::RequestedUser(const IncommingMessagePtr& p_message) {
  AuthServerRole::UserExtensionPtr user;
  if (!Start(p_message, user)) return nullptr;
  Networking::GetSarnicUserData request;
  if (!TryGetMessageData(p_message, Code(Result::InvalidData), request)) return nullptr;
  const auto store = StoreOrAnswer(p_message);
  if (!store) return nullptr;
  // Any logged-in player may ask about any user.
  return UserOrAnswer(p_message, *store, request.uuid);
}

// On success the body is the bare avatar id, on failure a result code, so the client must read the
// status first to tell them apart.
void SarnicUserServerRole::HandleGetUserAvatar(const IncommingMessagePtr& p_message) {
  if (const auto record = RequestedUser(p_message))
    p_message->Respond(record->Avatar(), ResultCallback(), ResponseStatus::Success);
}

void SarnicUserServerRole::HandleSetUserAvatar(const IncommingMessagePtr& p_message) {
  AuthServerRole::UserExtensionPtr user;
  if (!Start(p_message, user)) return;
  std::int32_t avatar = 0;
  // The try covers the decoding alone: a body that is no integer gives InvalidData, while
  // exceptions from the store still leave the handler.
  try {
    avatar = p_message->AsInt();
  } catch (const IO::IOException&) {
    return Answer(p_message, Result::InvalidData);
  }
  const auto store = StoreOrAnswer(p_message);
  if (!store) return;
  // Only special avatars cost a read of the record. With 1000 and 1004 owned, 999 goes straight to
  // the write, 1004 is found and written, and 1002 is answered InvalidData.
  if (avatar >= K_SPECIAL_AVATARS) {
    const auto record = UserOrAnswer(p_message, *store, user->UUID());
    if (!record) return;
    const auto& owned = record->AvailableAvatars();
    if (std::find(owned.begin(), owned.end(), avatar) == owned.end()) return Answer(p_message, Result::InvalidData);
  }
  // The id comes from the log-in, not from the body, so players change only their own avatar. The
  // callback may hold p_message by reference because it runs before this call returns.
  store->SetUserAvatar(user->UUID(), avatar,
                       [&](SarnicUsersDatabaseError p_result) { AnswerWrite(p_message, p_result); });
}

void SarnicUserServerRole::HandleSetCurrentGame(const IncommingMessagePtr& p_message) {
  AuthServerRole::UserExtensionPtr user;
  if (!Start(p_message, user)) return;
  std::string game;
  try {
    game = p_message->AsString(std::string_view());
  } catch (const IO::IOException&) {
    return Answer(p_message, Result::InvalidData);
  }
  const auto store = StoreOrAnswer(p_message);
  if (!store) return;
  // No record is read beforehand, so a missing user can show only in the result of the write,
  // which AnswerWrite translates.
  store->SetUserGame(user->UUID(), game, [&](SarnicUsersDatabaseError p_result) { AnswerWrite(p_message, p_result); });
}

// The list holds just the extra avatars owned, not the ids below K_SPECIAL_AVATARS that need no
// ownership. A user with none gets an empty list and Success, not an error.
void SarnicUserServerRole::HandleGetUserAvailableAvatars(const IncommingMessagePtr& p_message) {
  const auto record = RequestedUser(p_message);
  if (!record) return;
  Networking::SarnicUserAvatarsData avatars;
  avatars.availableAvatars = record->AvailableAvatars();
  Log(LogLevel::Trace, k_tag, [&] { return "[" + RoleName() + "] " + avatars.ToString(); });
  p_message->Respond(avatars, ResultCallback(), ResponseStatus::Success);
}

}  // namespace Zelmor::Server
