#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "client/ICLientModule.h"
#include "common/logging/LogLevel.h"
#include "networking/ISocket.h"

namespace Zelmor::Networking::Client {

// The client host as its modules see it. Main thread only, but Log, which serves any thread.
class IClient {
 public:
  virtual ~IClient() = default;

  // Registers the module under its exact type; a type already registered throws std::logic_error
  // "Ce module existe déjà sur le client : {type}".
  virtual void AddModule(ICLientModule& p_module) = 0;
  virtual void AddModuleAndInitialize(ICLientModule& p_module) = 0;
  virtual bool ContainsModule(const ICLientModule& p_module) const = 0;
  // True when no registered module is left uninitialised.
  virtual bool InitializeModules() = 0;
  // The registered modules with their exact types, in the order they were added.
  virtual const std::vector<std::pair<std::type_index, ICLientModule*>>& Modules() const = 0;
  virtual std::vector<ICLientModule*> GetInitializedModules() const = 0;
  virtual std::vector<ICLientModule*> GetUninitializedModules() const = 0;
  virtual std::shared_ptr<IClientSocket> ClientSocket() const = 0;
  virtual void RegisterMasterHandler(std::int16_t p_code, const MessageHandler& p_handler) = 0;
  virtual void RegisterGameHandler(std::int16_t p_code, const MessageHandler& p_handler) = 0;
  virtual void RegisterHandler(std::int16_t p_code, const MessageHandler& p_handler) = 0;
  virtual void UnregisterHandler(std::int16_t p_code, const MessageHandler& p_handler) = 0;
  virtual void UnregisterMasterHandler(std::int16_t p_code, const MessageHandler& p_handler) = 0;
  virtual void Log(LogLevel p_level, std::string_view p_tag, const LogTextProducer& p_builder) = 0;

  // The module registered under exactly T, else the first registered one that is a T, else null.
  template <class T>
  T* GetModule() const {
    const auto& modules = Modules();
    for (const auto& [type, module] : modules)
      if (type == std::type_index(typeid(T))) return dynamic_cast<T*>(module);
    for (const auto& [type, module] : modules)
      if (T* found = dynamic_cast<T*>(module)) return found;
    return nullptr;
  }
};

}  // namespace Zelmor::Networking::Client
