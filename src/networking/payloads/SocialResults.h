#pragma once

#include <cstdint>
#include <string>

namespace Zelmor::Networking {

// Result codes of the social protocol (a 16-bit answer body).
enum class SocialOperationResult : std::int32_t {
  UnknownError = 0,
  Success = 1,
  NotConnected = 2,
  InvalidData = 3,
  DatabaseError = 4,
  NotLogged = 5,
  UserNotFound = 6,
  UsetNotConnected = 7,
};

// Completion codes of the friends-list stores.
enum class SocialDatabaseError : std::int32_t {
  Success = 0,
  Failed = 1,
  DataBaseException = 2,
  UserNotFound = 3,
  FriendReceivedRequestNotFound = 4,
  FriendSentRequestNotFound = 5,
  NotImplemented = 6,
};

std::string ToString(SocialOperationResult p_value);
std::string ToString(SocialDatabaseError p_value);

}  // namespace Zelmor::Networking
