#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "io/IOExceptions.h"
#include "networking/Message.h"
#include "platform/engine/Component.h"
#include "server/IServer.h"
#include "server/IServerRole.h"

namespace Zelmor::Server {

// "Zelmor::Networking::IUserExtension" -> "IUserExtension".
std::string ShortTypeName(std::string_view p_fullName);

// The base of every role: a component beside the host (on its object or a child) holding its
// dependency lists and the helpers every request handler starts with.
//
// A role's Initialize override calls this Initialize first (it stores the server and registers the
// role's handlers), then reads its settings, opens its store and declares its dependencies.
class ServerRoleBehaviour : public Engine::Component, public IServerRole {
 public:
  static constexpr const char* k_tag = "ServerRoleBehaviour";

  const std::vector<RoleDependency>& Dependencies() const override { return _dependencies; }
  const std::vector<RoleDependency>& OptionalDependencies() const override { return _optionalDependencies; }
  IServer* Server() const override { return m_server; }
  void Initialize(IServer& p_server) override;
  void OnServerReady() override {}
  // Forwards to the server; dropped before Initialize.
  void Log(LogLevel p_level, std::string_view p_tag, const Networking::LogTextProducer& p_text) override;

  template <class T>
  void AddDependency() {
    _dependencies.push_back(RoleDependency::On<T>());
  }
  template <class T>
  void AddOptionalDependency() {
    _optionalDependencies.push_back(RoleDependency::On<T>());
  }

  // The peer's extension stored under T.
  template <class T>
  static bool TryGetExtension(const Networking::IPeer& p_peer, std::shared_ptr<T>& o_extension) {
    o_extension = p_peer.GetExtension<T>();
    return o_extension != nullptr;
  }
  // The same for the message's peer; when it has none, logs the Error line and answers the error code
  // with status Error.
  template <class T>
  bool TryGetExtension(const Networking::IncommingMessagePtr& p_message, std::int16_t p_errorCode,
                       std::shared_ptr<T>& o_extension) {
    const Networking::PeerPtr peer = p_message->Peer();
    if (peer && TryGetExtension<T>(*peer, o_extension)) return true;
    o_extension.reset();
    LogMissingExtension(p_message, ShortTypeName(Engine::TypeName<T>()));
    p_message->Respond(p_errorCode, Networking::ResultCallback(), Networking::ResponseStatus::Error);
    return false;
  }

  // The payload read as T. A message without payload logs the Error line and gives false. A payload
  // that cannot be read raises the reader's error, which the socket's dispatch answers Failed.
  template <class T>
  bool TryGetMessageData(const Networking::IncommingMessagePtr& p_message, T& o_payload) {
    std::optional<T> payload = p_message->Deserialize<T>();
    if (!payload) {
      LogMissingData(p_message);
      return false;
    }
    o_payload = std::move(*payload);
    return true;
  }
  // The same, answering the error code with status Error on failure. Here a payload that is present
  // but cannot be read counts as a missing one: the family's invalid-data answer is the client's
  // contract for a bad body, where a Failed answer would read as a server fault.
  template <class T>
  bool TryGetMessageData(const Networking::IncommingMessagePtr& p_message, std::int16_t p_errorCode, T& o_payload) {
    std::optional<T> payload;
    try {
      payload = p_message->Deserialize<T>();
    } catch (const IO::IOException&) {
      payload.reset();
    }
    if (!payload) {
      LogMissingData(p_message);
      p_message->Respond(p_errorCode, Networking::ResultCallback(), Networking::ResponseStatus::Error);
      return false;
    }
    o_payload = std::move(*payload);
    return true;
  }

  // A family's result code as the 16-bit answer payload.
  template <class E>
  requires std::is_enum_v<E>
  static std::int16_t Code(E p_value) { return static_cast<std::int16_t>(p_value); }

 protected:
  // Each role registers its handlers here with Server()->SetHandler (or SetNotHandledHandler).
  virtual void RegisterProtocolDelegates() = 0;

 private:
  void LogMissingExtension(const Networking::IncommingMessagePtr& p_message, const std::string& p_typeName);
  void LogMissingData(const Networking::IncommingMessagePtr& p_message);

  std::vector<RoleDependency> _dependencies;
  std::vector<RoleDependency> _optionalDependencies;
  IServer* m_server = nullptr;
};

}  // namespace Zelmor::Server
