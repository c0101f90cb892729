#pragma once

#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/TypeName.h"

namespace Zelmor::Networking::Client {

class IClient;
class ICLientModule;

// A module type another module needs, with the probe that tells whether a module can be used as one
// (is that type, derives from it or implements it): a type id alone cannot tell "derives from".
struct ModuleDependency {
  std::type_index type;
  std::string name;
  bool (*accepts)(const ICLientModule&);

  template <class T>
  static ModuleDependency Of();
};

// A client module as the host sees it.
class ICLientModule {
 public:
  virtual ~ICLientModule() = default;

  virtual const std::vector<ModuleDependency>& Dependencies() const = 0;
  virtual const std::vector<ModuleDependency>& OptionalDependencies() const = 0;
  virtual IClient* Client() const = 0;
  virtual void Initialize(IClient& p_client) = 0;
  virtual void Run() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
};

std::string ModuleTypeName(const ICLientModule& p_module);

template <class T>
ModuleDependency ModuleDependency::Of() {
  return ModuleDependency{std::type_index(typeid(T)), Engine::TypeName<T>(),
                          [](const ICLientModule& p_module) { return dynamic_cast<const T*>(&p_module) != nullptr; }};
}

}  // namespace Zelmor::Networking::Client
