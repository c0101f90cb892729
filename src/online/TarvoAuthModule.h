#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/AuthClientModule.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "networking/payloads/TarvoUserData.h"

namespace Tarvo {

// The game's account client: the framework's account client that reads the log-in answer as the
// game's account record (avatar and Elo), reports the player's presence to the server whenever the
// game status asks for it, and carries the avatar requests of the game's user role.
class TarvoAuthModule : public Zelmor::Networking::Client::AuthClientModule {
 public:
  static constexpr const char* k_tag = "TarvoAuthModule";

  using Status = Zelmor::Networking::ResponseStatus;
  using Error = Zelmor::Networking::NetworkError;
  using Result = Zelmor::Networking::TarvoUserOperationResult;
  using AvatarList = std::optional<std::vector<std::int32_t>>;
  using AvatarCallback = std::function<void(std::int32_t, Status, Error, Result)>;
  using SetAvatarCallback = std::function<void(Status, Error, Result)>;
  using AvatarsCallback = std::function<void(const AvatarList&, Status, Error, Result)>;

  // Editor value: the current game status, whose changes to a status marked for the server are sent.
  CurrentGameStatusSO* m_currentGameStatus = nullptr;

  static void Describe(Zelmor::Engine::FieldList<TarvoAuthModule>& p_fields);

  std::string ModuleName() const override { return "TarvoAuthModule"; }

  // The logged account's avatar, or another account's.
  void GetPlayerAvatar(AvatarCallback p_callback);
  void GetPlayerAvatar(const Zelmor::IO::Guid& p_user, AvatarCallback p_callback);
  void SetPlayerAvatar(std::int32_t p_avatar, SetAvatarCallback p_callback);
  // The special avatars of the logged account, or of another account.
  void GetPlayerAvailableAvatars(AvatarsCallback p_callback);
  void GetPlayerAvailableAvatars(const Zelmor::IO::Guid& p_user, AvatarsCallback p_callback);

  void Run() override;
  void Stop() override;

 protected:
  void OnDestroy() override;

 private:
  void OnGameStatusChanged(GameStatusSO* p_status);
  void ListenToGameStatus(bool p_listen);
  void Summary(const std::string& p_operation, Status p_status, Error p_error, Result p_result);
  // Without an account: answers at once (the value, Unauthorized, NoError, NotLogged), sends nothing.
  template <class Callback, class... Value>
  bool RefusedLoggedOut(const std::string& p_operation, const Callback& p_callback, Value... p_value) {
    if (IsLoggedIn()) return false;
    Summary(p_operation, Status::Unauthorized, Error::NoError, Result::NotLogged);
    if (p_callback)
      InvokeCallback([p_callback, p_value...] {
        p_callback(p_value..., Status::Unauthorized, Error::NoError, Result::NotLogged);
      });
    return true;
  }
  // The answer's result: Success, the answer's code on Error, else UnknownError.
  static Result ResultOf(Status p_status, const Zelmor::Networking::IncommingMessagePtr& p_reply);

  bool m_listening = false;
};

}  // namespace Tarvo
