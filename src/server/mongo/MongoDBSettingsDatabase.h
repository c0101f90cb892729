#pragma once

#include <memory>
#include <string>

#include "platform/mongo/MongoClient.h"
#include "server/roles/SettingsDatabase.h"

namespace Zelmor::Server {

// The settings store on MongoDB: collection "settings", one {"name", "value"} document per setting,
// a unique index on "name". Settings are maintained in the database itself; this store only reads.
class MongoDBSettingsDatabase : public ISettingsDatabase {
 public:
  explicit MongoDBSettingsDatabase(const Mongo::ConnectionSettings& p_settings);

  void InitializeDatabase() override {}
  std::shared_ptr<const IO::StringMap> GetSettings() override;
  // The value is "" when the setting is missing.
  bool TryGetSettings(const std::string& p_name, std::string& o_value) override;

 private:
  Mongo::MongoClient m_client;
  Mongo::MongoCollection m_settings;
};

}  // namespace Zelmor::Server
