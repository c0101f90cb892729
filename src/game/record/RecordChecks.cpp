/*
 * Collects the faults of each id table in the content: first those the table finds in itself, then
 * each card, progress token and monument it gives no id. Nothing stops at the first fault, so one
 * run lists them all.
 */
#include "game/record/RecordChecks.h"

#include <fmt/format.h>

#include "game/record/TarvoNetworkIDsManager.h"
#include "platform/engine/AssetDatabase.h"

namespace Tarvo {

namespace {

// T is named by the caller, while p_lookup is a pointer to the table's matching Get...ID method,
// whose false result means "no id". The id itself is discarded. A new element kind needs its own
// call with its own lookup and field name.
template <class T, class Lookup>
void CheckCovered(const Zelmor::Engine::AssetDatabase& p_database, const TarvoNetworkIDsManager& p_table,
                  const char* p_kind, const char* p_field, Lookup p_lookup, std::vector<IdTableFinding>& o_errors) {
  for (const T* element : p_database.All<T>()) {
    std::uint8_t id = 0;
    if (!(p_table.*p_lookup)(element, id)) {
      o_errors.push_back({&p_table, p_field, fmt::format("{} \"{}\" has no id (run ids_gen)", p_kind, element->Id())});
    }
  }
}

}  // namespace

std::vector<IdTableFinding> CheckIdTables(const Zelmor::Engine::AssetDatabase& p_database) {
  std::vector<IdTableFinding> errors;
  for (const TarvoNetworkIDsManager* table : p_database.All<TarvoNetworkIDsManager>()) {
    for (TarvoNetworkIDsManager::TableFault& fault : table->Faults()) {
      errors.push_back({table, std::move(fault.field), std::move(fault.text)});
    }
    CheckCovered<CardElement>(p_database, *table, "card", "m_networkCards", &TarvoNetworkIDsManager::GetCardID, errors);
    CheckCovered<ProgressElement>(p_database, *table, "progress token", "m_networkProgress",
                                  &TarvoNetworkIDsManager::GetProgressID, errors);
    CheckCovered<ObelonElement>(p_database, *table, "monument", "m_networkObelons",
                                &TarvoNetworkIDsManager::GetObelonID, errors);
  }
  return errors;
}

}  // namespace Tarvo
