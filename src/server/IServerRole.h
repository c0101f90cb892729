#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "common/logging/LogLevel.h"
#include "networking/IPeer.h"
#include "platform/engine/TypeName.h"

namespace Zelmor::Server {

class IServer;
class IServerRole;

// A type a role waits for: met once an initialised role is one (the type itself, a class derived from
// it, or an implementer of the interface).
struct RoleDependency {
  std::type_index type;
  std::string name;
  bool (*isMetBy)(const IServerRole& p_role);

  template <class T>
  static RoleDependency On() {
    return RoleDependency{std::type_index(typeid(T)), Engine::TypeName<T>(),
                          [](const IServerRole& p_role) { return dynamic_cast<const T*>(&p_role) != nullptr; }};
  }
};

// A service of a server host (authentication, settings, ...). The host initialises its roles in
// dependency order, then tells each one that the server is ready; everything runs on the main thread.
class IServerRole {
 public:
  virtual ~IServerRole() = default;

  // The role's short name, as its log lines show it ("SETTINGS").
  virtual std::string RoleName() const = 0;
  // Read at each check of the resolver: a role may add to them until it is initialised.
  virtual const std::vector<RoleDependency>& Dependencies() const = 0;
  virtual const std::vector<RoleDependency>& OptionalDependencies() const = 0;
  // None until Initialize.
  virtual IServer* Server() const = 0;
  virtual void Log(LogLevel p_level, std::string_view p_tag, const Networking::LogTextProducer& p_text) = 0;
  virtual void Initialize(IServer& p_server) = 0;
  virtual void OnServerReady() = 0;
};

}  // namespace Zelmor::Server
