#pragma once

#include <cstdint>
#include <string>

// Result codes (16-bit answer bodies) and store completion codes of the statistics, settings,
// achievements and family statistics protocols. The numbering is not the social family's.
namespace Zelmor::Networking {

enum class StatisticsOperationResult : std::int32_t {
  UnknownError = 0,
  Success = 1,
  NotConnected = 2,
  DatabaseError = 3,
  NotLogged = 4,
  InvalidData = 5,
};

enum class SettingsOperationResult : std::int32_t {
  UnknownError = 0,
  Success = 1,
  NotConnected = 2,
  DatabaseError = 3,
  NotLogged = 4,
  InvalidData = 5,
};

enum class AchievementsOperationResult : std::int32_t {
  UnknownError = 0,
  Success = 1,
  NotConnected = 2,
  DatabaseError = 3,
  NotLogged = 4,
  InvalidData = 5,
};

enum class SarnicStatisticsOperationResult : std::int32_t {
  UnknownError = 0,
  Success = 1,
  NotConnected = 2,
  DatabaseError = 3,
  NotLogged = 4,
  InvalidData = 5,
};

enum class StatisticsDatabaseError : std::int32_t {
  Success = 0,
  Failed = 1,
  DataBaseException = 2,
  NotImplemented = 3,
};

enum class AchievementsDatabaseError : std::int32_t {
  Success = 0,
  Failed = 1,
  DataBaseException = 2,
  NotImplemented = 3,
};

enum class SettingsDatabaseError : std::int32_t {
  Success = 0,
  Incomplete = 1,
  Failed = 2,
  DataBaseException = 3,
  NotImplemented = 4,
};

// Never travels; the family statistics role logs it by name.
enum class SarnicStatisticsDatabaseError : std::int32_t {
  Success = 0,
  Failed = 1,
  DataBaseException = 2,
  NotImplemented = 3,
};

std::string ToString(StatisticsOperationResult p_value);
std::string ToString(SettingsOperationResult p_value);
std::string ToString(AchievementsOperationResult p_value);
std::string ToString(SarnicStatisticsOperationResult p_value);
std::string ToString(StatisticsDatabaseError p_value);
std::string ToString(AchievementsDatabaseError p_value);
std::string ToString(SettingsDatabaseError p_value);
std::string ToString(SarnicStatisticsDatabaseError p_value);

}  // namespace Zelmor::Networking
