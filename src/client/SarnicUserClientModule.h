#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/AuthClientModule.h"
#include "client/ClientModuleBehaviour.h"
#include "io/Guid.h"
#include "networking/ConcurrentEvent.h"
#include "networking/ProtocolFamilies.h"
#include "networking/payloads/SarnicUserData.h"

namespace Zelmor::Networking::Client {

// The client of the product family's user role (codes 600 to 603): the avatar, the avatars the
// account may choose and the family game it plays. It reads the log-in answer as the family's
// account record, so a scene of the game must not hold it.
class SarnicUserClientModule : public ClientModuleBehaviour {
 public:
  static constexpr const char* k_tag = "SarnicUserClientModule";

  using Status = ResponseStatus;
  using Error = NetworkError;
  using Result = SarnicUserOperationResult;
  using AvatarList = std::optional<std::vector<std::int32_t>>;
  using AvatarCallback = std::function<void(std::int32_t, Status, Error, Result)>;
  using AvatarsCallback = std::function<void(const AvatarList&, Status, Error, Result)>;
  using Callback = std::function<void(Status, Error, Result)>;

  // Declared like the game's user client; the family role never pushes a rating.
  ConcurrentEvent<void(std::int32_t)> EloScoreUpdated;

  std::string ModuleName() const override { return "SarnicUser"; }
  void InitializeDependancies() override;
  void Run() override;
  void Stop() override;

  // The own account's avatar; logged out, answered at once with NotLogged.
  void GetPlayerAvatar(AvatarCallback p_callback);
  // Any account's avatar: sent also when logged out, the server decides.
  void GetPlayerAvatar(const IO::Guid& p_user, AvatarCallback p_callback);
  void SetPlayerAvatar(std::int32_t p_avatar, Callback p_callback);
  // None or the empty text clear the current game.
  void SetPlayerGame(const std::optional<std::string>& p_game, Callback p_callback);
  void GetPlayerAvailableAvatars(AvatarsCallback p_callback);
  void GetPlayerAvailableAvatars(const IO::Guid& p_user, AvatarsCallback p_callback);

 protected:
  void OnPlayerLoggedIn(const AuthClientModule::AccountPtr& p_account);

  AuthClientModule* m_authModule = nullptr;

 private:
  bool IsLoggedIn() const { return m_authModule != nullptr && m_authModule->IsLoggedIn(); }
  // Logged out: the Error line and the immediate answer; true when refused.
  template <class Done, class... Value>
  bool RefusedLoggedOut(const char* p_operation, const Done& p_callback, Value... p_value);
  // 600 and 602 carry the user asked about.
  void SendUserRequest(SarnicUserProtocol p_code, const IO::Guid& p_user, ReplyHandler p_handler);
  void Summary(const char* p_operation, Status p_status, Error p_error, Result p_result);
};

}  // namespace Zelmor::Networking::Client
