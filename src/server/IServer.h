#pragma once

#include <cstdint>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "common/logging/LogLevel.h"
#include "networking/ConcurrentEvent.h"
#include "networking/ISocket.h"
#include "server/IServerRole.h"

namespace Zelmor::Server {

// The host as its roles see it. Main thread only.
class IServer {
 public:
  // (sender, peer)
  using PeerEvent = Networking::ConcurrentEvent<void(const void*, const Networking::PeerPtr&)>;
  // (sender, error)
  using ErrorEvent = Networking::ConcurrentEvent<void(const void*, Networking::NetworkError)>;
  using RoleEntry = std::pair<std::type_index, IServerRole*>;

  virtual ~IServer() = default;

  // Registers the role under its concrete type; std::logic_error "A role already exists in the
  // server: {type}" when that type is registered already.
  virtual void AddRole(IServerRole& p_role) = 0;
  // AddRole, then InitializeRoles; the role gets no OnServerReady this way.
  virtual void AddRoleAndInitialize(IServerRole& p_role) = 0;
  virtual bool ContainsRole(const IServerRole& p_role) const = 0;
  // Initialises the registered roles in dependency order; true when none is left uninitialised.
  virtual bool InitializeRoles() = 0;
  virtual std::vector<IServerRole*> GetInitializedRoles() const = 0;
  virtual std::vector<IServerRole*> GetUninitializedRoles() const = 0;
  // The registered roles with their concrete types, in registration order.
  virtual std::vector<RoleEntry> RegisteredRoles() const = 0;

  // The role registered under exactly T; otherwise the first registered role that is a T (derived
  // class or implementer); otherwise none.
  template <class T>
  T* GetRole() const {
    const std::vector<RoleEntry> roles = RegisteredRoles();
    for (const auto& [type, role] : roles)
      if (type == std::type_index(typeid(T))) return dynamic_cast<T*>(role);
    for (const auto& [type, role] : roles)
      if (auto* found = dynamic_cast<T*>(role)) return found;
    return nullptr;
  }

  // Appended to the socket's handlers of the code; valid from the moment the host starts.
  virtual void SetHandler(std::int16_t p_code, const Networking::MessageHandler& p_handler) = 0;
  virtual void SetNotHandledHandler(const Networking::MessageHandler& p_handler) = 0;
  virtual void UnsetNotHandledHandler(const Networking::MessageHandler& p_handler) = 0;

  // The text producer runs only when there is a logger to take the line.
  virtual void Log(LogLevel p_level, std::string_view p_tag, const Networking::LogTextProducer& p_text) = 0;

  virtual PeerEvent& Connected() = 0;
  virtual PeerEvent& Disconnected() = 0;
  virtual ErrorEvent& Error() = 0;

  virtual std::int64_t TotalBytesReceived() const = 0;
  virtual std::int64_t InvalidBytesReceived() const = 0;
  virtual std::int64_t TotalBytesSent() const = 0;
};

}  // namespace Zelmor::Server
