#include "game/record/RecordChecks.h"

#include <fmt/format.h>

#include "game/record/TarvoNetworkIDsManager.h"
#include "platform/engine/AssetDatabase.h"

namespace Tarvo {

namespace {

template <class T, class Lookup>
void CheckCovered(const Zelmor::Engine::AssetDatabase& p_database, const TarvoNetworkIDsManager& p_table,
                  const char* p_kind, Lookup p_lookup, std::vector<std::string>& o_errors) {
  for (const T* element : p_database.All<T>()) {
    std::uint8_t id = 0;
    if (!(p_table.*p_lookup)(element, id)) {
      o_errors.push_back(fmt::format("{}: {} \"{}\" has no id (run ids_gen)", p_table.Id(), p_kind, element->Id()));
    }
  }
}

}  // namespace

std::vector<std::string> CheckIdTables(const Zelmor::Engine::AssetDatabase& p_database) {
  std::vector<std::string> errors;
  for (const TarvoNetworkIDsManager* table : p_database.All<TarvoNetworkIDsManager>()) {
    for (std::string& error : table->Validate()) {
      errors.push_back(std::move(error));
    }
    CheckCovered<CardElement>(p_database, *table, "card", &TarvoNetworkIDsManager::GetCardID, errors);
    CheckCovered<ProgressElement>(p_database, *table, "progress token", &TarvoNetworkIDsManager::GetProgressID,
                                  errors);
    CheckCovered<ObelonElement>(p_database, *table, "monument", &TarvoNetworkIDsManager::GetObelonID, errors);
  }
  return errors;
}

}  // namespace Tarvo
