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
