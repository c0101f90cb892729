#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/logging/LogLevel.h"
#include "networking/IPeer.h"
#include "server/database/DatabaseSettings.h"
#include "server/database/DatabaseUtility.h"
#include "server/database/IDatabaseProvider.h"
#include "server/database/MongoStoreFactory.h"

namespace Zelmor::Server {

// The store-selection rule every role with a store follows at initialisation: "mongo" (any case)
// opens and registers the role's MongoDB store; when that fails, or for any other type but "nodb",
// the role falls back to its in-memory store.
struct StoreSelection {
  using LogFunction = std::function<void(LogLevel, const Networking::LogTextProducer&)>;
  using Factory = std::function<std::shared_ptr<IDatabaseProvider>()>;

  // The role's log, with its tag.
  LogFunction log;
  // Put in front of the "Mongo" line (the authentication role's "[AUTH] ").
  std::string mongoLinePrefix;
  // The roles that log the database and the connection ("Mongo DB : name@host:port").
  bool logMongoDetails = false;
  // Opens the MongoDB store (MongoStoreFactory::Open for the role's interface).
  std::function<std::shared_ptr<IDatabaseProvider>(const DatabaseSettings&)> openMongo;
  // Makes the in-memory store; none for a role without one (it registers nothing).
  Factory createNoDB;
  // A role without an in-memory store that logs this at Error in place of the NoDB line.
  std::string noStoreLine;

  // Applies the rule; the store it registered, or none.
  std::shared_ptr<IDatabaseProvider> Select(const DatabaseSettings& p_settings) const;

  // The common case: the role's interface I through the factory seam and its in-memory store N.
  template <class I, class N>
  static StoreSelection For(LogFunction p_log, bool p_logMongoDetails) {
    StoreSelection selection;
    selection.log = std::move(p_log);
    selection.logMongoDetails = p_logMongoDetails;
    selection.openMongo = [](const DatabaseSettings& p_settings) { return MongoStoreFactory::Open<I>(p_settings); };
    selection.createNoDB = [] { return std::make_shared<N>(); };
    return selection;
  }
  // A role with a MongoDB store only: without it the role registers nothing.
  template <class I>
  static StoreSelection MongoOnly(LogFunction p_log, std::string p_noStoreLine = std::string()) {
    StoreSelection selection;
    selection.log = std::move(p_log);
    selection.openMongo = [](const DatabaseSettings& p_settings) { return MongoStoreFactory::Open<I>(p_settings); };
    selection.noStoreLine = std::move(p_noStoreLine);
    return selection;
  }
};

// ASCII lower case, as store type names are compared.
std::string ToLowerAscii(std::string p_text);

}  // namespace Zelmor::Server
