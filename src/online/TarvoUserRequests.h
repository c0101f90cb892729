/*
 * Adds three avatar requests to a client module as a layer over its Base, so one implementation
 * serves several module classes. Each request writes a trace line, passes the logged-out check in
 * RefusedLoggedOut and sends its message; the reply lambda then maps the status to a Result,
 * writes the summary line and calls the caller's callback last. The derived module supplies
 * UserLoggedIn and OwnUuid, and the TarvoUserLineStyle given at construction shapes the log lines.
 * The reply lambdas capture this, so the module must still exist when its answers arrive.
 */
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/ClientModuleBehaviour.h"
#include "io/Guid.h"
#include "networking/ProtocolFamilies.h"
#include "networking/payloads/TarvoUserData.h"

namespace Tarvo {

// How a module writes the lines of its avatar requests: the summary line's form, and which lines
// carry the module's name in brackets.
struct TarvoUserLineStyle {
  // The style does not own this text, which has to live as long as the module; a constant such as
  // k_tag does.
  const char* tag;
  Zelmor::Networking::Client::SummaryForm summary;
  bool namedSetTrace;       // "[module] SetPlayerAvatar..."
  bool namedAvatarTrace;    // "[module] User Avatar : {0}"
  bool namedListTrace;      // "[module] " before the list's text
  bool summaryWhenRefused;  // a logged-out request still writes its summary line
};

// The avatar requests of the game's user role (550 to 552) on a client module: the game's account
// module and the user-record client both carry them. Logged out, each answers at once with
// (no data, Unauthorized, NoError, NotLogged) and sends nothing. A Success answer whose body is too
// short for its value answers InvalidData.
template <class Base>
class TarvoUserRequests : public Base {
 public:
  using Status = Zelmor::Networking::ResponseStatus;
  using Error = Zelmor::Networking::NetworkError;
  using Result = Zelmor::Networking::TarvoUserOperationResult;
  using AvatarList = std::optional<std::vector<std::int32_t>>;
  using AvatarCallback = std::function<void(std::int32_t, Status, Error, Result)>;
  using SetAvatarCallback = std::function<void(Status, Error, Result)>;
  using AvatarsCallback = std::function<void(const AvatarList&, Status, Error, Result)>;

  explicit TarvoUserRequests(TarvoUserLineStyle p_style) : m_style(p_style) {}

  // The logged account's avatar, or another account's.
  void GetPlayerAvatar(AvatarCallback p_callback) {
    // OwnUuid is asked for only while logged in, because an implementation may read it through the
    // logged account's record. Logged out, the empty Guid is a mere placeholder: the overload
    // refuses before it builds a request.
    GetPlayerAvatar(UserLoggedIn() ? OwnUuid() : Zelmor::IO::Guid(), std::move(p_callback));
  }
  void GetPlayerAvatar(const Zelmor::IO::Guid& p_user, AvatarCallback p_callback) {
    const std::string op = "GetPlayerAvatar";
    this->LogLine(Zelmor::LogLevel::Trace, m_style.tag, "GetPlayerAvatar...");
    // The 0 fills the avatar argument of a refused callback, which receives (0, Unauthorized,
    // NoError, NotLogged).
    if (RefusedLoggedOut(op, p_callback, 0)) return;
    Zelmor::Networking::GetTarvoUserData request;
    request.uuid = p_user;
    this->SendRequest(
        Zelmor::Networking::Message::Create(Code(Zelmor::Networking::TarvoUserProtocol::GetUserAvatar), request),
        [this, op, p_callback](Status p_status, const Zelmor::Networking::IncommingMessagePtr& p_reply, Error p_error) {
          Result result = ResultOf(p_status, p_reply);
          // Fewer than four bytes hold no avatar id.
          const auto read = Zelmor::Networking::Client::ReadAnswerInt(p_status, p_reply);
          // Only the result is replaced and the status stays as received, so a Success reply with
          // a two-byte body reaches the callback as avatar 0, Success, InvalidData.
          if (!read) result = Result::InvalidData;
          const std::int32_t avatar = read.value_or(0);
          if (result == Result::Success)
            this->LogLine(Zelmor::LogLevel::Trace, m_style.tag,
                          Named(m_style.namedAvatarTrace) + fmt::format("User Avatar : {0}", avatar));
          UserSummary(op, p_status, p_error, result);
          if (p_callback) p_callback(avatar, p_status, p_error, result);
        });
  }

  void SetPlayerAvatar(std::int32_t p_avatar, SetAvatarCallback p_callback) {
    const std::string op = "SetPlayerAvatar";
    this->LogLine(Zelmor::LogLevel::Trace, m_style.tag, Named(m_style.namedSetTrace) + "SetPlayerAvatar...");
    if (RefusedLoggedOut(op, p_callback)) return;
    // The message body is the avatar id alone, so unlike in the two getters no account is named.
    // The id is also captured for the trace line, because the reply is not read for a value.
    this->SendRequest(
        Zelmor::Networking::Message::Create(Code(Zelmor::Networking::TarvoUserProtocol::SetUserAvatar), p_avatar),
        [this, op, p_avatar, p_callback](Status p_status, const Zelmor::Networking::IncommingMessagePtr& p_reply,
                                         Error p_error) {
          const Result result = ResultOf(p_status, p_reply);
          if (result == Result::Success)
            this->LogLine(Zelmor::LogLevel::Trace, m_style.tag, fmt::format("User Avatar set to : {0}", p_avatar));
          UserSummary(op, p_status, p_error, result);
          if (p_callback) p_callback(p_status, p_error, result);
        });
  }

  // The special avatars of the logged account, or of another account.
  void GetPlayerAvailableAvatars(AvatarsCallback p_callback) {
    GetPlayerAvailableAvatars(UserLoggedIn() ? OwnUuid() : Zelmor::IO::Guid(), std::move(p_callback));
  }
  void GetPlayerAvailableAvatars(const Zelmor::IO::Guid& p_user, AvatarsCallback p_callback) {
    const std::string op = "GetPlayerAvailableAvatars";
    this->LogLine(Zelmor::LogLevel::Trace, m_style.tag, "GetPlayerAvailableAvatars...");
    if (RefusedLoggedOut(op, p_callback, AvatarList())) return;
    Zelmor::Networking::GetTarvoUserData request;
    request.uuid = p_user;
    this->SendRequest(
        Zelmor::Networking::Message::Create(Code(Zelmor::Networking::TarvoUserProtocol::GetUserAvailableAvatars),
                                            request),
        [this, op, p_callback](Status p_status, const Zelmor::Networking::IncommingMessagePtr& p_reply, Error p_error) {
          Result result = ResultOf(p_status, p_reply);
          // Holds no value until a body has been read, which lets the callback tell "no answer"
          // (nullopt) from an account with an empty list.
          AvatarList avatars;
          // InvalidData is set here only for a body that is present but cannot be read; with no
          // body the mapped result stands.
          if (p_status == Status::Success && p_reply && p_reply->HasData()) {
            // Base is a template parameter, so the member template needs the word "template" to be
            // parsed as one.
            if (auto data = this->template TryGetMessageData<Zelmor::Networking::TarvoUserAvatarsData>(p_reply)) {
              this->LogLine(Zelmor::LogLevel::Trace, m_style.tag, Named(m_style.namedListTrace) + data->ToString());
              // The list is logged before this move, which takes the ids out of data.
              avatars = std::move(data->availableAvatars);
            } else {
              result = Result::InvalidData;
            }
          }
          UserSummary(op, p_status, p_error, result);
          if (p_callback) p_callback(avatars, p_status, p_error, result);
        });
  }

 protected:
  // Whether an account is logged, and its uuid.
  virtual bool UserLoggedIn() const = 0;
  // Called only after UserLoggedIn has returned true, so an implementation may rely on a logged
  // account.
  virtual Zelmor::IO::Guid OwnUuid() const = 0;

 private:
  static std::int16_t Code(Zelmor::Networking::TarvoUserProtocol p_code) { return static_cast<std::int16_t>(p_code); }
  // The cast relies on MapRequestResult using the same numbers as TarvoUserOperationResult; a
  // value added to one has to match the other.
  static Result ResultOf(Status p_status, const Zelmor::Networking::IncommingMessagePtr& p_reply) {
    return static_cast<Result>(Zelmor::Networking::Client::MapRequestResult(p_status, p_reply));
  }
  // The trailing space lets the prefix go straight before the text: a ModuleName of "TarvoUser"
  // gives "[TarvoUser] ".
  std::string Named(bool p_named) const { return p_named ? "[" + this->ModuleName() + "] " : std::string(); }
  void UserSummary(const std::string& p_operation, Status p_status, Error p_error, Result p_result) {
    Zelmor::Networking::Client::RequestSummary line;
    line.form = m_style.summary;
    line.moduleName = this->ModuleName();
    line.operation = p_operation;
    line.resultLabel = "TarvoUserResult";
    line.status = p_status;
    line.error = p_error;
    line.result = static_cast<std::int32_t>(p_result);
    line.resultName = Zelmor::Networking::ToString(p_result);
    this->LogLine(line.Level(), m_style.tag, line.Text());
  }
  // Returns true when the request was refused, and the caller must then return without sending.
  // p_value carries the callback arguments that come before the status: 0 for an avatar, an empty
  // AvatarList for the list, nothing for SetPlayerAvatar. They are copied into the lambda with the
  // callback, so the refusal does not depend on the caller's locals.
  template <class Callback, class... Value>
  bool RefusedLoggedOut(const std::string& p_operation, const Callback& p_callback, Value... p_value) {
    if (UserLoggedIn()) return false;
    if (m_style.summaryWhenRefused) UserSummary(p_operation, Status::Unauthorized, Error::NoError, Result::NotLogged);
    if (p_callback)
      this->InvokeCallback([p_callback, p_value...] {
        p_callback(p_value..., Status::Unauthorized, Error::NoError, Result::NotLogged);
      });
    return true;
  }

  TarvoUserLineStyle m_style;
};

}  // namespace Tarvo
