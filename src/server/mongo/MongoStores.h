#pragma once

#include "platform/mongo/MongoClient.h"
#include "server/database/DatabaseSettings.h"

namespace Zelmor::Server {

// The connection arguments of a role's section.
Mongo::ConnectionSettings ToConnectionSettings(const DatabaseSettings& p_settings);

// Registers the MongoDB openers of the roles' stores with the host's factory.
void RegisterMongoStores();

}  // namespace Zelmor::Server
