#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/engine/FieldList.h"

namespace Zelmor::Server {

// The six store keys every role with a store has in its section.
struct DatabaseSettings {
  std::string DatabaseType;
  std::string DatabaseHost;
  std::int32_t DatabasePort = 0;
  std::string DatabaseName;
  std::string DatabaseUser;
  std::string DatabasePwd;
};

// The six store defaults of a role object, written into its section when the file lacks it (a
// deployment may preset them in the scene). A role derives from it beside its role base.
struct DatabaseDefaults {
  std::string default_databaseType = "nodb";
  std::string default_databaseHost;
  std::int32_t default_databasePort = 0;
  std::string default_databaseName;
  std::string default_databaseUser;
  std::string default_databasePwd;

  void ApplyDatabaseDefaults(DatabaseSettings& o_settings) const {
    o_settings.DatabaseType = default_databaseType;
    o_settings.DatabaseHost = default_databaseHost;
    o_settings.DatabasePort = default_databasePort;
    o_settings.DatabaseName = default_databaseName;
    o_settings.DatabaseUser = default_databaseUser;
    o_settings.DatabasePwd = default_databasePwd;
  }
};

// Lists the six defaults among a role's scene fields.
template <class T>
void DescribeDatabaseDefaults(Engine::FieldList<T>& p_fields) {
  static_assert(std::is_base_of_v<DatabaseDefaults, T>);
  p_fields.Field("default_databaseType", &DatabaseDefaults::default_databaseType);
  p_fields.Field("default_databaseHost", &DatabaseDefaults::default_databaseHost);
  p_fields.Field("default_databasePort", &DatabaseDefaults::default_databasePort);
  p_fields.Field("default_databaseName", &DatabaseDefaults::default_databaseName);
  p_fields.Field("default_databaseUser", &DatabaseDefaults::default_databaseUser);
  p_fields.Field("default_databasePwd", &DatabaseDefaults::default_databasePwd);
}

// Lists the six keys in a role's settings class (derived from DatabaseSettings), with the role's own
// comment above DatabaseType.
template <class T>
void DescribeDatabaseFields(Engine::FieldList<T>& p_fields, std::string p_typeComment) {
  static_assert(std::is_base_of_v<DatabaseSettings, T>);
  p_fields.Field("DatabaseType", &DatabaseSettings::DatabaseType).Comment(std::move(p_typeComment));
  p_fields.Field("DatabaseHost", &DatabaseSettings::DatabaseHost);
  p_fields.Field("DatabasePort", &DatabaseSettings::DatabasePort);
  p_fields.Field("DatabaseName", &DatabaseSettings::DatabaseName);
  p_fields.Field("DatabaseUser", &DatabaseSettings::DatabaseUser);
  p_fields.Field("DatabasePwd", &DatabaseSettings::DatabasePwd);
}

}  // namespace Zelmor::Server
