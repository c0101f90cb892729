#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>

#include "server/database/DatabaseSettings.h"
#include "server/database/IDatabaseProvider.h"

namespace Zelmor::Server {

// Opens the MongoDB store of a store interface. The MongoDB layer registers one opener per
// interface; a build without it has none, and opening fails with "MongoDB is not available in this
// build", which sends the role to its in-memory store.
class MongoStoreFactory {
 public:
  static constexpr const char* k_notAvailable = "MongoDB is not available in this build";

  using Opener = std::function<std::shared_ptr<IDatabaseProvider>(const DatabaseSettings&)>;

  MongoStoreFactory() = delete;

  template <class I>
  static void Register(Opener p_opener) {
    Register(std::type_index(typeid(I)), std::move(p_opener));
  }
  // The opened store; raises what the opener raises, or std::runtime_error k_notAvailable.
  template <class I>
  static std::shared_ptr<IDatabaseProvider> Open(const DatabaseSettings& p_settings) {
    return Open(std::type_index(typeid(I)), p_settings);
  }
  static void Unregister(std::type_index p_interface);

 private:
  static void Register(std::type_index p_interface, Opener p_opener);
  static std::shared_ptr<IDatabaseProvider> Open(std::type_index p_interface, const DatabaseSettings& p_settings);
};

}  // namespace Zelmor::Server
