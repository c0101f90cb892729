/*
 * Turns the result and store codes of four services into their names by passing each enum value to
 * EnumText with a name table.
 */
#include "networking/payloads/ServiceResults.h"

#include "networking/payloads/EnumText.h"

namespace Zelmor::Networking {

namespace {
// Listed in enum order from 0, so position 3 is "DatabaseError". Four enums share this table;
// renumbering one of them means giving it a table of its own.
constexpr std::array<const char*, 6> k_operationNames = {"UnknownError",  "Success",   "NotConnected",
                                                         "DatabaseError", "NotLogged", "InvalidData"};
constexpr std::array<const char*, 4> k_storeNames = {"Success", "Failed", "DataBaseException", "NotImplemented"};
// "Incomplete" at position 1 moves the later names up by one: code 2 is "Failed" here but
// "DataBaseException" in k_storeNames, so the two tables cannot be swapped.
constexpr std::array<const char*, 5> k_settingsStoreNames = {"Success", "Incomplete", "Failed", "DataBaseException",
                                                             "NotImplemented"};
}  // namespace

std::string ToString(StatisticsOperationResult p_value) { return EnumText(p_value, k_operationNames); }
std::string ToString(SettingsOperationResult p_value) { return EnumText(p_value, k_operationNames); }
std::string ToString(AchievementsOperationResult p_value) { return EnumText(p_value, k_operationNames); }
std::string ToString(SarnicStatisticsOperationResult p_value) { return EnumText(p_value, k_operationNames); }
std::string ToString(StatisticsDatabaseError p_value) { return EnumText(p_value, k_storeNames); }
std::string ToString(AchievementsDatabaseError p_value) { return EnumText(p_value, k_storeNames); }
std::string ToString(SettingsDatabaseError p_value) { return EnumText(p_value, k_settingsStoreNames); }
std::string ToString(SarnicStatisticsDatabaseError p_value) { return EnumText(p_value, k_storeNames); }

}  // namespace Zelmor::Networking
