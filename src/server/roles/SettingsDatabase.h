#pragma once

#include <memory>
#include <string>

#include "io/SerializationExtensions.h"
#include "server/database/IDatabaseProvider.h"

namespace Zelmor::Server {

// The settings store: server-side values, all as text, maintained outside the server.
class ISettingsDatabase : public IDatabaseProvider {
 public:
  // Every setting name with its value; none when the store gives no map.
  virtual std::shared_ptr<const IO::StringMap> GetSettings() = 0;
  // The value of that exact name.
  virtual bool TryGetSettings(const std::string& p_name, std::string& o_value) = 0;
};

// The in-memory settings store, filled with the built-in defaults when it is registered.
class NoDBSettingsDatabase : public ISettingsDatabase {
 public:
  void InitializeDatabase() override;
  // The store's own map, not a copy.
  std::shared_ptr<const IO::StringMap> GetSettings() override { return m_settings; }
  bool TryGetSettings(const std::string& p_name, std::string& o_value) override;

 private:
  std::shared_ptr<IO::StringMap> m_settings = std::make_shared<IO::StringMap>();
};

}  // namespace Zelmor::Server
